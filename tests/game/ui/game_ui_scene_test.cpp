// The game's UI manager, panels and level widgets placed by a scene file, driven by a gameflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "framework/ui/t1_panels.h"
#include "framework/ui_animation/ui_animation_group.h"
#include "game/flow/main_gameflow_manager.h"
#include "game/ui/game_panels.h"
#include "game/ui/level_number_ui.h"
#include "game/ui/main_ui_manager.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"
#include "modules/level_widgets/level_ranking_bar_ui.h"
#include "modules/scoring/score_manager.h"

using namespace Quorvix::Framework;
using Quorvix::Modules::LevelManager;
using Quorvix::Modules::LevelRankingBarUI;
using Quorvix::Modules::ScoreManager;

namespace {

std::filesystem::path FixturesDir() {
    return std::filesystem::path(BR_FIXTURES_DIR) / "ui";
}

// Gives each test a fresh world with the UI scene loaded and one frame run. The manager pointers
// belong to that scene and are looked up again in every SetUp.
class GameUIScene : public testing::Test {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::TweenSystem>(world);
        world.assets().AddRoot(FixturesDir().string());
        // The tween subsystem and the asset root come before this load, so the scene's objects
        // find both. A failed ASSERT in SetUp makes GoogleTest skip the test body.
        ASSERT_EQ(world.LoadSceneFileNow((FixturesDir() / "game_ui.scene.json").string()), "");
        // The lookups go through GameInstance, which knows the gameflow and the UI manager only
        // once the scene has been loaded.
        flow = GameInstance::GetGameflowManager<MainGameflowManager>();
        ASSERT_NE(flow, nullptr);
        levels = flow->GetManager<LevelManager>();
        score = flow->GetManager<ScoreManager>();
        ui = GameInstance::GetUIManager<MainUIManager>();
        ASSERT_NE(ui, nullptr);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    // Walks down from the UI manager's object one name at a time, so
    // "PlayingPanel/Ranking/Marker2" takes three rounds. Inactive children are found too, which
    // the checks on hidden panels need. A missing name ends the walk with null, and among siblings
    // of the same name the last one wins.
    engine::GameObject* Find(const std::string& path) const {
        engine::GameObject* at = &ui->gameObject();
        size_t from = 0;
        while (at && from <= path.size()) {
            size_t slash = path.find('/', from);
            std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            engine::GameObject* next = nullptr;
            for (auto* child : at->transform().children())
                if (child->gameObject().name() == name) next = &child->gameObject();
            at = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return at;
    }
    // Reads the object's own flag, not whether its parents are active too. The panel has to exist,
    // as the result of Find is dereferenced directly.
    bool Shown(const std::string& panel) const { return Find(panel)->activeSelf(); }
    std::string TextAt(const std::string& path) const {
        return Find(path)->GetComponent<engine::Text>()->GetText();
    }
    LevelRankingBarUI* RankingBar() const {
        return Find("PlayingPanel/Ranking")->GetComponent<LevelRankingBarUI>();
    }
    bool MarkerPlaying(int i) const {
        return Find("PlayingPanel/Ranking/Marker" + std::to_string(i))
            ->GetComponent<UIAnimationGroup>()
            ->IsPlayingAnimation();
    }

    engine::World world;
    MainGameflowManager* flow = nullptr;
    LevelManager* levels = nullptr;
    ScoreManager* score = nullptr;
    MainUIManager* ui = nullptr;
};

}  // namespace

TEST_F(GameUIScene, OnTheFirstFrameOnlyTheStartPanelShowsAndTheLabelsReadTheFirstLevel) {
    ASSERT_NE(flow->GetGameState<StartGameStateBase>(), nullptr);
    EXPECT_EQ(flow->CurrentState(), flow->GetGameState<StartGameStateBase>());
    EXPECT_TRUE(Shown("StartPanel"));
    for (const char* hidden : {"PlayingPanel", "WinPanel", "LosePanel", "Details"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Find("StartPanel")->GetComponent<UIAnimationGroup>()->IsPlayingAnimation());
    // The widgets inside the hidden panels were created with the scene, so they heard level 0.
    EXPECT_EQ(TextAt("StartPanel/Title"), "Level 1");
    // The first level has index 0, so 11 is what index + 1 with an offset of 10 gives; the second
    // level reads 12 in the same way.
    EXPECT_EQ(TextAt("PlayingPanel/Number"), "11");
    EXPECT_NE(RankingBar()->CurrentRanking(), nullptr);
    auto* last = Find("PlayingPanel/Ranking/Marker2")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(last->GetAnchoredPosition().x, 190);
    EXPECT_EQ(ui->MainCanvas(), ui->gameObject().GetComponent<engine::Canvas>());
    // The start panel shows because of its game state, and that does not make it the manager's
    // current panel.
    EXPECT_EQ(ui->CurrentPanel(), nullptr);
}

TEST_F(GameUIScene, WhilePlayingThePlayingPanelFollowsProgressionAndScore) {
    ASSERT_TRUE(flow->SwitchGameState<PlayingGameStateBase>());
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_TRUE(Shown("PlayingPanel"));
    // No frame runs between setting a value and reading the slider, so the widgets have to react
    // within the call itself.
    levels->CurrentLevel()->Progression()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Find("PlayingPanel/Progress")->GetComponent<engine::Slider>()->GetValue(), 0.25f);
    score->AddScore(12);
    EXPECT_FLOAT_EQ(Find("PlayingPanel/Ranking")->GetComponent<engine::Slider>()->GetValue(), 12);
    // A single jump from 0 to 12 points must animate marker 1 alone; the marker below it is not
    // played on the way.
    EXPECT_FALSE(MarkerPlaying(0));
    EXPECT_TRUE(MarkerPlaying(1));
    EXPECT_FALSE(MarkerPlaying(2));
}

TEST_F(GameUIScene, TheNextLevelRelabelsAndRebindsTheWidgets) {
    flow->SwitchGameState<PlayingGameStateBase>();
    // The score is raised in the first level so that the bar has moved on before the next level
    // loads and has something to reset.
    score->AddScore(25);
    flow->SwitchGameState<WinGameStateBase>();
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("PlayingPanel"));
    ASSERT_TRUE(levels->LoadNextLevel());
    flow->SwitchGameState<StartGameStateBase>();
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_EQ(TextAt("StartPanel/Title"), "Level 2");
    EXPECT_EQ(TextAt("PlayingPanel/Number"), "12");
    // The bar must start over at index 0 instead of keeping what the 25 points had triggered.
    EXPECT_EQ(RankingBar()->LastTriggeredRankingBarElementIndex(), 0);
    EXPECT_FALSE(Find("PlayingPanel/Ranking/Marker2")->activeSelf()) << "two thresholds, two markers";
    EXPECT_FALSE(MarkerPlaying(1));
}

TEST_F(GameUIScene, AButtonOnTheWinPanelShowsAPlainPanelThroughTheUIManager) {
    flow->SwitchGameState<PlayingGameStateBase>();
    flow->SwitchGameState<WinGameStateBase>();
    Find("WinPanel/More")->GetComponent<engine::Button>()->Click();
    auto* details = Find("Details")->GetComponent<T1WinUIPanel>();
    // The button goes through the manager, so this panel does become the current one, unlike
    // panels that follow a game state.
    EXPECT_EQ(ui->CurrentPanel(), details);
    EXPECT_TRUE(Shown("Details"));
    EXPECT_TRUE(Shown("WinPanel")) << "the state-bound panel stays with its state";
    flow->SwitchGameState<StartGameStateBase>();
    EXPECT_TRUE(Shown("Details")) << "a plain panel only follows ShowPanel";
}

TEST_F(GameUIScene, TheLevelNumberIsShiftedByItsOffset) {
    auto* number = Find("PlayingPanel/Number")->GetComponent<LevelNumberUI>();
    struct Case {
        int offset;
        int levelIndex;
        const char* shown;
    };
    // The label shows index + 1 + offset, so offset -3 at index 1 gives -1: the number is not held
    // at zero or above. The second case loads index 0 again, so a reload of the same level must
    // refresh the label too.
    for (const Case& c : {Case{0, 0, "1"}, Case{10, 0, "11"}, Case{0, 1, "2"}, Case{-3, 1, "-1"}}) {
        // Set before the load, because the label takes up a new offset when it hears of a level.
        number->offset = c.offset;
        levels->LoadLevel(c.levelIndex);
        EXPECT_EQ(TextAt("PlayingPanel/Number"), c.shown)
            << "offset " << c.offset << ", level " << c.levelIndex;
    }
}

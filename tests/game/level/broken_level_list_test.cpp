// The shipped game scene with a level that cannot be built in its list. By default the scene does
// not load; a world that lets it load (as a window does) stays on the start panel, which names the
// level, and a press starts no run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/asset_library.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/gameflow/gameflow_manager.h"
#include "modules/level/level_manager.h"
#include "support/shipped_game_scene.h"

namespace {

namespace fs = std::filesystem;

struct BrokenLevelCase {
    const char* name;
    // The shipped level file replaced by one the loader refuses, or null for none.
    const char* broken;
    // Its place in the list.
    int index;
};

void PrintTo(const BrokenLevelCase& c, std::ostream* os) {
    *os << (c.broken ? c.broken : "no broken level");
}

// A broken first level leaves the runner without a track on the start panel: that is reported.
// The capture is a base, so that it starts before the world and ends after it.
class BrokenLevelListCapture : public testing::TestWithParam<BrokenLevelCase> {
protected:
    Quorvix::Debug::ScopedCapture debug;
};

class BrokenLevelList : public test_support::ShippedGameScene<BrokenLevelListCapture> {
protected:
    void SetUp() override {
        const fs::path levels = scratch.path() / "levels";
        fs::create_directories(levels);
        if (GetParam().broken)
            std::ofstream(levels / GetParam().broken)
                << R"({"root": {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}})";
        InstallSubsystems();
        world.assets().AddMount("levels", levels);
    }
    engine::GameObject& Start(const std::string& path) { return UiObject("StartPanel/" + path); }
    std::string State() const {
        auto* flow = Quorvix::Framework::GameInstance::GameflowMgr();
        auto* state = flow ? flow->CurrentState() : nullptr;
        return state ? state->GetType().Name() : "";
    }
};

TEST_P(BrokenLevelList, ByDefaultTheSceneDoesNotLoad) {
    const std::string error = LoadGameScene();
    if (!GetParam().broken) {
        EXPECT_EQ(error, "");
        return;
    }
    EXPECT_NE(error.find("level " + std::to_string(GetParam().index) + " cannot be built"), std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().broken), std::string::npos) << error;
}

TEST_P(BrokenLevelList, LetLoadItStaysOnTheStartPanelWhichNamesTheLevel) {
    world.SetLoadChecksFail(false);
    ASSERT_EQ(LoadGameScene(), "");
    Frames(2);
    auto* levels = Quorvix::Framework::GameInstance::GetManager<Quorvix::Modules::LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(State(), "RunnerStartGameState");
    const std::string notice = Start("LevelProblem").GetComponent<engine::Text>()->GetText();
    if (!GetParam().broken) {
        EXPECT_EQ(levels->LevelListProblem(), "");
        EXPECT_EQ(world.firstDataError(), "");
        EXPECT_EQ(notice, "");
        EXPECT_TRUE(Start("Hint").activeSelf());
        Tap();
        EXPECT_EQ(State(), "RunnerPlayingGameState");
        return;
    }
    EXPECT_EQ(levels->UnbuildableLevelIndex(), GetParam().index);
    EXPECT_NE(levels->LevelListProblem().find(GetParam().broken), std::string::npos);
    EXPECT_EQ(world.firstDataError(), levels->LevelListProblem()) << "the load reported the level";
    EXPECT_EQ(notice, "LEVEL " + std::to_string(GetParam().index + 1) + " CANNOT BE BUILT");
    for (const char* hidden : {"Hint", "HintShadow", "Hand", "Track"})
        EXPECT_FALSE(Start(hidden).activeSelf()) << hidden << " still invites a drag";
    Tap();
    Frames(30);
    Tap();
    EXPECT_EQ(State(), "RunnerStartGameState") << "a run started on a level list that cannot be played";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevelList,
                         testing::Values(BrokenLevelCase{"Sound", nullptr, -1},
                                         BrokenLevelCase{"Second", "level_2.template.json", 1},
                                         BrokenLevelCase{"First", "level_1.template.json", 0},
                                         BrokenLevelCase{"Last", "level_10.template.json", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

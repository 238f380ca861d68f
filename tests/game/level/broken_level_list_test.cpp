// The shipped game scene with a level that cannot be built in its list. By default the scene does
// not load; a world that lets it load (as a window does) stays on the start panel, which names the
// level, and a press starts no run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/input/input.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/ui/text.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/gameflow/gameflow_manager.h"
#include "modules/level/level_manager.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    // The shipped level file replaced by one the loader refuses, or null for none.
    const char* broken;
    // Its place in the list.
    int index;
};

class BrokenLevelList : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("broken-level-list-" + std::to_string(::getpid()));
        fs::create_directories(dir / "levels");
        if (GetParam().broken)
            std::ofstream(dir / "levels" / GetParam().broken)
                << R"({"root": {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}})";
        engine::SubsystemOptions options;
        options.dataDir = (dir / "data").string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot((fs::path(BR_SOURCE_DIR) / "assets").string());
        world.assets().AddMount("levels", dir / "levels");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    void Tap() {
        auto* input = world.Get<engine::Input>();
        input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(),
                           engine::Vec2(270, 600));
        Frames(1);
        input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
        Frames(1);
    }
    engine::GameObject& Start(const std::string& path) {
        for (auto* root : world.activeScene().GetRootGameObjects())
            if (root->name() == "UI")
                if (auto* t = root->transform().Find("StartPanel/" + path)) return t->gameObject();
        throw std::runtime_error("no start panel element " + path);
    }
    std::string State() const {
        auto* flow = Quorvix::Framework::GameInstance::GameflowMgr();
        auto* state = flow ? flow->CurrentState() : nullptr;
        return state ? state->GetType().Name() : "";
    }

    // A broken first level leaves the runner without a track on the start panel: that is reported.
    Quorvix::Debug::ScopedCapture debug;
    fs::path dir;
    engine::World world;
};

TEST_P(BrokenLevelList, ByDefaultTheSceneDoesNotLoad) {
    const std::string error = world.LoadSceneFileNow("scenes/game.scene.json");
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
    ASSERT_EQ(world.LoadSceneFileNow("scenes/game.scene.json"), "");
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
                         testing::Values(Case{"Sound", nullptr, -1},
                                         Case{"Second", "level_2.template.json", 1},
                                         Case{"First", "level_1.template.json", 0},
                                         Case{"Last", "level_10.template.json", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

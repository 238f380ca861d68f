// The game scene's balance pieces loaded from tests/fixtures/game/bar/pole.scene.json: a game
// instance and gameflow manager listing the BarManager, GameConfigManager and ScoreManager, and a
// runner (layer 6) carrying a pole with a blue bucket on the left and a yellow one on the right,
// in a world with the standard subsystems (real physics).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/debug/debug.h"
#include "framework/gameflow/gameflow_manager.h"
#include "game/bar/bar.h"
#include "game/bar/bar_manager.h"
#include "game/bar/color_bucket.h"
#include "game/config/game_config_manager.h"
#include "support/scratch_folder.h"

class RunnerCharacter;

namespace gamebar_testing {

// A gameflow manager that only registers itself and lists its managers.
class GameBarTestGameflow : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(GameBarTestGameflow, Quorvix::Framework::GameflowManager)

protected:
    void OnFirstFrame() override {}
};

// The folder of this area's fixtures.
std::filesystem::path FixturesDir();

// A world with the standard subsystems and the fixtures folder as its assets root.
class TestWorld {
    // Before the world, so that it goes after the world has saved into it.
    test_support::ScratchFolder dataDir_{"gamebar-tests"};

public:
    TestWorld();
    void Frames(int n);
    // Every trace line of one kind written so far.
    std::vector<engine::Json> TraceOf(const std::string& kind) const;

    Quorvix::Debug::ScopedCapture debug;
    engine::World world;
    std::vector<engine::Json> trace;
};

class PoleScene : public TestWorld {
public:
    // Loads the scene and runs its first frame (first-frame hooks included).
    PoleScene();

    engine::GameObject& Find(const std::string& path) const;

    BarManager& manager;
    GameConfigManager& config;
    Bar& bar;
    ColorBucket& left;
    ColorBucket& right;
    RunnerCharacter& runner;

private:
    static engine::World& Loaded(TestWorld& self);
};

}  // namespace gamebar_testing

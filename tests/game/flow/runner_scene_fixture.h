// The runner scene of tests/fixtures/game/runner/runner.scene.json in a world with the standard
// subsystems (real input, physics and splines): a game instance, the runner gameflow manager with
// its four states and transitions, the runner player controller, a level manager with two level
// templates (splines of 10 and 30 units, then one of 20), the reset, bar and config managers, and
// a runner on layer 6 with a sphere, a layer-0 trigger at its feet, a pivot, a stick and the pole
// with a blue left and a yellow right bucket.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "framework/debug/debug.h"
#include "support/scratch_folder.h"

class RunnerCharacter;
class RunnerGameflowManager;
class RunnerPlayerController;
class RunnerLevel;
class Bar;
class ColorBucket;
namespace engine {
class SplineFollower;
class GameObject;
}  // namespace engine
namespace Quorvix::Modules {
class LevelManager;
}

namespace runner_testing {

std::filesystem::path FixturesDir();

class RunnerScene {
    // Before the world, so that it goes after the world has saved into it.
    test_support::ScratchFolder dataDir_{"gamerunner-tests"};

public:
    // Loads the scene; with `runFirstFrame` also runs frame 1 (the first level is loaded and the
    // start state entered).
    explicit RunnerScene(bool runFirstFrame = true);

    void Frames(int n);
    // Pointer events, applied at the start of the next frame.
    void Press(float x, float y);
    void MoveTo(float x, float y);
    void Release();
    // A press and release in the middle of the screen, a frame each.
    void Tap();

    std::vector<engine::Json> TraceOf(const std::string& kind) const;
    // The kinds of the trace lines written so far, in order, leaving out the listed ones.
    std::vector<std::string> Kinds(const std::vector<std::string>& except = {}) const;
    engine::GameObject& Find(const std::string& path) const;
    // The class name of the current state, or "" when none.
    std::string CurrentStateName() const;

    RunnerLevel* Level() const;
    // Frames until the follower raises its end on the current spline, at most `limit`.
    int RunUntil(const std::function<bool()>& condition, int limit);

    Quorvix::Debug::ScopedCapture debug;
    engine::World world;
    std::vector<engine::Json> trace;

    RunnerGameflowManager* flow = nullptr;
    RunnerCharacter* runner = nullptr;
    engine::SplineFollower* follower = nullptr;
    RunnerPlayerController* controller = nullptr;
    Quorvix::Modules::LevelManager* levelMgr = nullptr;
    Bar* bar = nullptr;
    ColorBucket* left = nullptr;
    ColorBucket* right = nullptr;
    engine::Input* input = nullptr;
};

}  // namespace runner_testing

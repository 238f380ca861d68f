/*
 * Loads the runner scene into a private world and gives tests short calls to touch, step and
 * inspect it. The constructor installs the subsystems, starts recording the trace, loads the scene
 * and looks up the objects tests use, in that order. After that, touches are queued on the input,
 * Frames carries them into the game, and the results come back through the stored pointers or the
 * recorded trace. Lookups that find nothing throw, so a changed fixture file stops a test at once
 * instead of leaving a null pointer.
 */
#include "game/flow/runner_scene_fixture.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/asset_library.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"  // before the follower, whose header needs the full type
#include "framework/core/game_instance.h"
#include "game/bar/bar.h"
#include "game/bar/color_bucket.h"
#include "game/character/runner_character.h"
#include "game/controllers/runner_player_controller.h"
#include "game/flow/runner_gameflow_manager.h"
#include "game/level/runner_level.h"
#include "modules/level/level_manager.h"

namespace runner_testing {

// The base folder is a macro set by the build, so tests do not depend on the directory they are
// started from.
std::filesystem::path FixturesDir() {
    return std::filesystem::path(BR_FIXTURES_DIR) / "game" / "runner";
}

namespace {
// Splits the path at the first slash: "Runner/Pivot/Stick/Pole" looks for a root "Runner" and then
// for "Pivot/Stick/Pole" below it. A path without a slash names a root itself. If a matching root
// lacks the child, later roots of the same name are still tried; null means none had it.
engine::GameObject* FindIn(engine::World& world, const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (auto* root : world.activeScene().GetRootGameObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (auto* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Treats a missing object and a missing component alike: both throw, with the type and the path in
// the message.
template <class T>
T* Need(engine::World& world, const std::string& path) {
    engine::GameObject* go = FindIn(world, path);
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("the fixture has no " + T::StaticType().Name() + " at " + path);
    return c;
}
}  // namespace

RunnerScene::RunnerScene(bool runFirstFrame) {
    engine::SubsystemOptions options;
    options.dataDir = dataDir_.path().string();
    engine::InstallStandardSubsystems(world, options);
    world.assets().AddRoot(FixturesDir());
    // Set before the scene is loaded, so lines written during the load are recorded too. The
    // callback holds `this` and appends to this object's own vector.
    world.trace().SetCallback([this](const engine::Json& line) { trace.push_back(line); });
    std::string error = world.LoadSceneFileNow((FixturesDir() / "runner.scene.json").string());
    if (!error.empty()) throw std::runtime_error(error);
    // The world owns these objects; the pointers are only borrowed and are taken once, right after
    // the load.
    flow = Need<RunnerGameflowManager>(world, "Gameflow");
    runner = Need<RunnerCharacter>(world, "Runner");
    follower = Need<engine::SplineFollower>(world, "Runner");
    controller = Need<RunnerPlayerController>(world, "Controller");
    levelMgr = Need<Quorvix::Modules::LevelManager>(world, "Levels");
    bar = Need<Bar>(world, "Runner/Pivot/Stick/Pole");
    left = Need<ColorBucket>(world, "Runner/LeftBucket");
    right = Need<ColorBucket>(world, "Runner/RightBucket");
    input = world.Get<engine::Input>();
    if (runFirstFrame) Frames(1);
}

// A fixed step of 1/60 s makes runs repeatable and lets tests count time in frames: 30 frames are
// half a second.
void RunnerScene::Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
}

void RunnerScene::Press(float x, float y) {
    input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), engine::Vec2(x, y));
}
void RunnerScene::MoveTo(float x, float y) {
    input->PushContact(engine::ContactAction::Move, engine::ContactSource::Mouse(), engine::Vec2(x, y));
}
void RunnerScene::Release() {
    input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
}

// Costs two frames of game time, since press and release each get their own frame.
void RunnerScene::Tap() {
    Press(270, 480);
    Frames(1);
    Release();
    Frames(1);
}

// Returns copies in the order written, so a result stays valid while later frames add to the
// trace. A line without an "event" entry counts as kind "".
std::vector<engine::Json> RunnerScene::TraceOf(const std::string& kind) const {
    std::vector<engine::Json> out;
    for (const auto& line : trace)
        if (line.value("event", "") == kind) out.push_back(line);
    return out;
}

std::vector<std::string> RunnerScene::Kinds(const std::vector<std::string>& except) const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
        std::string kind = line.value("event", "");
        if (std::find(except.begin(), except.end(), kind) == except.end()) out.push_back(kind);
    }
    return out;
}

engine::GameObject& RunnerScene::Find(const std::string& path) const {
    // The cast is needed because FindIn takes a world it may change, while this method is const.
    engine::GameObject* go = FindIn(const_cast<engine::World&>(world), path);
    if (!go) throw std::runtime_error("the fixture has no object " + path);
    return *go;
}

std::string RunnerScene::CurrentStateName() const {
    auto* state = flow->CurrentState();
    return state ? state->GetType().Name() : "";
}

RunnerLevel* RunnerScene::Level() const {
    return levelMgr->GetCurrentLevel<RunnerLevel>();
}

// Runs a frame before each check, so a condition that already holds still takes one frame and
// gives 1. The result is the number of frames run, or -1 if the condition was not met within the
// limit.
int RunnerScene::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 1; i <= limit; ++i) {
        Frames(1);
        if (condition()) return i;
    }
    return -1;
}

}  // namespace runner_testing

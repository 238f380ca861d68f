/*
 * Loads the pole scene into a world with the standard subsystems and hands out references to its
 * main components, so tests can work on them directly. TestWorld sets up the world, its asset
 * roots and the trace recorder; PoleScene then loads the file, looks up each component by path and
 * runs one frame. A failed load or a missing object or component throws, which ends the test at
 * construction instead of leaving a null behind.
 */
#include "game/bar/pole_scene_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/data/asset_library.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/character/runner_character.h"

ENGINE_DEFINE_TYPE(gamebar_testing::GameBarTestGameflow, "GameBarTestGameflow") {}

namespace gamebar_testing {

namespace {

// "Runner/Pole" picks the root Runner and then looks for Pole below it; a path without a slash
// names a root. When a root of the right name lacks the child, the search goes on, so roots may
// share a name.
engine::GameObject* FindIn(engine::World& world, const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (auto* scene : world.loadedScenes())
        for (auto* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName) continue;
            if (slash == std::string::npos) return root;
            if (auto* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

template <class T>
T& Need(engine::World& world, const std::string& path) {
    engine::GameObject* go = FindIn(world, path);
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("the fixture has no " + T::StaticType().Name() + " at " + path);
    return *c;
}

}  // namespace

std::filesystem::path FixturesDir() {
    return std::filesystem::path(BR_FIXTURES_DIR) / "game" / "bar";
}

TestWorld::TestWorld() {
    engine::SubsystemOptions options;
    options.dataDir = dataDir_.path().string();
    engine::InstallStandardSubsystems(world, options);
    world.assets().AddRoot(FixturesDir());
    // The shipped fonts, for the weight labels.
    world.assets().AddRoot(std::filesystem::path(BR_SOURCE_DIR) / "assets");
    world.trace().SetCallback([this](const engine::Json& line) { trace.push_back(line); });
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
}

// A line without an event counts as having an empty one and is passed over when a real kind is
// asked for.
std::vector<engine::Json> TestWorld::TraceOf(const std::string& kind) const {
    std::vector<engine::Json> out;
    for (const auto& line : trace)
        if (line.value("event", "") == kind) out.push_back(line);
    return out;
}

engine::World& PoleScene::Loaded(TestWorld& self) {
    std::string error = self.world.LoadSceneFileNow((FixturesDir() / "pole.scene.json").string());
    if (!error.empty()) throw std::runtime_error(error);
    return self.world;
}

// Members are initialised in the order the class declares them, so manager must stay first: its
// initialiser loads the scene that the other lookups search.
PoleScene::PoleScene()
    : manager(Need<BarManager>(Loaded(*this), "BarManager")),
      config(Need<GameConfigManager>(world, "Config")),
      bar(Need<Bar>(world, "Runner/Pole")),
      left(Need<ColorBucket>(world, "Runner/LeftBucket")),
      right(Need<ColorBucket>(world, "Runner/RightBucket")),
      runner(Need<RunnerCharacter>(world, "Runner")) {
    Frames(1);
}

engine::GameObject& PoleScene::Find(const std::string& path) const {
    engine::GameObject* go = FindIn(const_cast<engine::World&>(world), path);
    if (!go) throw std::runtime_error("the fixture has no object " + path);
    return *go;
}

}  // namespace gamebar_testing

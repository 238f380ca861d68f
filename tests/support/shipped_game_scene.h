// A test fixture for the shipped game scene: a world with the standard subsystems and the shipped
// assets, whose saved data goes to a scratch folder of the test's own, and the tap that starts a run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/input/input.h"
#include "engine/setup/standard_subsystems.h"
#include "support/scratch_folder.h"

namespace test_support {

// `TestBase` is testing::Test, a testing::TestWithParam, or a class of either that holds what
// must outlive the world.
template <class TestBase = testing::Test>
class ShippedGameScene : public TestBase {
protected:
    // The standard subsystems, saving into "data" in the scratch folder, and the shipped assets.
    void InstallSubsystems() {
        engine::SubsystemOptions options;
        options.dataDir = (scratch.path() / "data").string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot((std::filesystem::path(BR_SOURCE_DIR) / "assets").string());
    }
    // "" when the scene loaded, else why not.
    std::string LoadGameScene() { return world.LoadSceneFileNow("scenes/game.scene.json"); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    // A press and release in the middle of the screen, a frame each.
    void Tap() {
        auto* input = world.Get<engine::Input>();
        input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(),
                           engine::Vec2(270, 600));
        Frames(1);
        input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
        Frames(1);
    }
    // The object at `path` below the scene's UI root; throws when there is none.
    engine::GameObject& UiObject(const std::string& path) {
        for (auto* root : world.activeScene().GetRootGameObjects()) {
            if (root->name() != "UI") continue;
            if (auto* t = root->transform().Find(path)) return t->gameObject();
        }
        throw std::runtime_error("no UI element " + path);
    }

    // Before the world, so that it goes after the world has saved into it.
    ScratchFolder scratch{"br-shipped-scene"};
    engine::World world;
};

}  // namespace test_support

// The game's class-wide instances and the colour palette belong to the world they were made in.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "game/bar/bar_manager.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/config/game_config_manager.h"

namespace {

// The inner scope ends the first world, after which each accessor must give null instead of a
// pointer to a destroyed object.
TEST(SingleInstances, EndWithTheirWorldAndLeaveNothingForTheNext) {
    {
        gamebar_testing::PoleScene s;
        EXPECT_NE(Quorvix::Framework::GameInstance::Instance(), nullptr);
        EXPECT_EQ(BarManager::Instance(), &s.manager);
        EXPECT_EQ(GameConfigManager::Instance(), &s.config);
        EXPECT_NE(GameConfigManager::GetMaterial(Colors::Red), nullptr);
    }
    EXPECT_EQ(Quorvix::Framework::GameInstance::Instance(), nullptr);
    EXPECT_EQ(BarManager::Instance(), nullptr);
    EXPECT_EQ(GameConfigManager::Instance(), nullptr);
    EXPECT_EQ(GameConfigManager::GetMaterial(Colors::Red), nullptr);

    engine::World next;  // a world without a configuration has no palette
    EXPECT_EQ(GameConfigManager::GetMaterial(Colors::Red), nullptr);
    // Without a palette the colour lookup hands back the fallback passed in, here a mid grey,
    // while the material lookup has no fallback and gives null.
    EXPECT_EQ(GameConfigManager::GetColor(Colors::Red, engine::Color(0.5f, 0.5f, 0.5f, 1)),
              engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(SingleInstances, TwoWorldsEachKeepTheirOwn) {
    gamebar_testing::PoleScene first;
    BarManager* firstManager = BarManager::Instance();
    ASSERT_EQ(firstManager, &first.manager);
    {
        gamebar_testing::PoleScene second;
        EXPECT_EQ(BarManager::Instance(), &second.manager) << "the newest world is current";
        EXPECT_NE(&second.manager, firstManager) << "the second scene's manager did not destroy itself";
        // Asking for a given world's instance still finds the older manager, although Instance()
        // now answers with the newer one.
        EXPECT_EQ(engine::SingleInstance<BarManager>::In(first.world), firstManager);
    }
    // Once the second world is gone the first one is current again, with its manager and its
    // palette unharmed.
    EXPECT_EQ(BarManager::Instance(), firstManager);
    EXPECT_NE(GameConfigManager::GetMaterial(Colors::Red), nullptr);
}

}  // namespace

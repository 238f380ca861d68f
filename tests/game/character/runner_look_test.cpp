// How the shipped runner looks while it plays: a still stance before the run, a walk cycle while
// it walks, and a fall that raises the arms and splashes once into the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/character/fall_splash.h"
#include "game/character/runner_character.h"
#include "game/character/runner_pose.h"
#include "support/shipped_game_scene.h"

namespace {

// Degrees of a turn about the x axis (the only axis the pose turns limbs about).
float TurnAboutX(const engine::Transform& t) {
    // A quaternion holds half the angle, as x = sin(a/2) and w = cos(a/2), so atan2 is doubled. A
    // 30 degree turn has x of about 0.259 and w of about 0.966, which gives 30 again. The result
    // is only right while y and z are 0.
    const engine::Quat q = t.localRotation();
    return glm::degrees(2 * std::atan2(q.x, q.w));
}

class ShippedRunnerLook : public test_support::ShippedGameScene<> {
protected:
    void SetUp() override {
        InstallSubsystems();
        // Loading answers with an error text, so an empty string means success.
        ASSERT_EQ(LoadGameScene(), "");
        for (auto* root : world.activeScene().GetRootGameObjects())
            if (root->name() == "Runner") runner = root;
        ASSERT_NE(runner, nullptr);
        pose = runner->GetComponent<RunnerPose>();
        splash = runner->GetComponent<FallSplash>();
        character = runner->GetComponent<RunnerCharacter>();
        ASSERT_TRUE(pose && splash && character);
        // The tests follow these parts without checking them again, so a scene that leaves one
        // unset stops here instead of crashing later.
        ASSERT_TRUE(pose->leftLeg && pose->rightLeg && pose->leftArm && pose->figure);
        // Lets the loaded components run before a test takes its first reading.
        Frames(2);
    }
    // Adds up the live particles of every system below the splash object, so the tests do not
    // depend on which of them emits.
    int SplashParticles() const {
        int count = 0;
        for (auto* p : splash->splash->GetComponentsInChildren<engine::ParticleSystem>(true))
            count += p->particleCount();
        return count;
    }

    engine::GameObject* runner = nullptr;
    RunnerPose* pose = nullptr;
    FallSplash* splash = nullptr;
    RunnerCharacter* character = nullptr;
};

TEST_F(ShippedRunnerLook, StandsStillBeforeTheRunAndSwingsItsLegsInTurnWhileWalking) {
    Frames(30);
    EXPECT_EQ(pose->Stride(), 0);
    EXPECT_NEAR(TurnAboutX(*pose->leftLeg), 0, 1e-3f);
    EXPECT_NEAR(TurnAboutX(*pose->rightLeg), 0, 1e-3f);
    // The height of the still stance is the base line from which the bob is measured, so it has to
    // be read before the tap.
    const float standingHeight = pose->figure->localPosition().y;

    Tap();
    float widest = 0, highest = 0;
    // A single frame may fall anywhere in the step, even where the legs pass each other. The
    // largest swing and bob over 90 frames are kept instead, while the opposite motion of the legs
    // is checked on each frame.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const float left = TurnAboutX(*pose->leftLeg), right = TurnAboutX(*pose->rightLeg);
        EXPECT_NEAR(left, -right, 1e-2f) << "the legs swing against each other";
        widest = std::max(widest, std::abs(left));
        highest = std::max(highest, pose->figure->localPosition().y - standingHeight);
    }
    EXPECT_GT(widest, 0.8f * pose->legSwing);
    EXPECT_GT(highest, 0.5f * pose->bobHeight);
    EXPECT_GT(std::abs(TurnAboutX(*pose->leftArm)) + std::abs(TurnAboutX(*pose->rightArm)), 0);
}

TEST_F(ShippedRunnerLook, SettlesIntoTheStanceWhenTheRunnerStops) {
    Tap();
    Frames(60);
    ASSERT_GT(pose->Stride(), 0.9f);
    // Stops the follower without touching the game state, so the stance has to come from the lack
    // of movement alone.
    character->Follower()->followSpeed = 0;
    Frames(60);
    EXPECT_LT(pose->Stride(), 0.05f);
    EXPECT_LT(std::abs(TurnAboutX(*pose->leftLeg)), 0.05f * pose->legSwing);
    // The stride fades out gradually, but the phase must stand still exactly, hence the strict
    // comparison after ten more frames.
    const float phase = pose->Phase();
    Frames(10);
    EXPECT_EQ(pose->Phase(), phase) << "no steps are taken standing";
}

TEST_F(ShippedRunnerLook, AFallRaisesTheArmsAndSplashesOnceWhereTheRunnerWentIn) {
    Tap();
    Frames(30);
    character->SetDeathAnimation(true);
    Frames(1);
    EXPECT_FALSE(splash->HasSplashed()) << "the figure has not reached the water yet";
    EXPECT_EQ(SplashParticles(), 0);
    // Starts at 1 because one frame of the fall has already run. The cap of 60 ends the loop if no
    // splash ever comes, and the assertion after it then fails.
    int framesToSplash = 1;
    while (!splash->HasSplashed() && framesToSplash < 60) {
        Frames(1);
        ++framesToSplash;
    }
    ASSERT_TRUE(splash->HasSplashed());
    EXPECT_LT(framesToSplash, 20) << "the splash comes as the body goes under, not at the end of the fall";
    const engine::Vec3 at = splash->splash->transform().position();
    // The splash belongs at the height of the runner's root object, not at that of the figure
    // sinking below it.
    EXPECT_NEAR(at.y, runner->transform().position().y, 1e-3f);
    // Both heights are set to 0, so only the horizontal distance counts. It may be up to 2 units,
    // as the figure need not go in exactly at the root.
    EXPECT_LT(glm::length(engine::Vec3(at.x, 0, at.z) - engine::Vec3(runner->transform().position().x, 0,
                                                                     runner->transform().position().z)),
              2.0f);
    Frames(1);
    const int afterBurst = SplashParticles();
    EXPECT_GT(afterBurst, 0) << "the splash's systems burst on their next frame";

    // Sinking further does not splash again; undoing the fall readies the next one.
    Frames(20);
    // A second burst would raise the count above that of the first, while particles dying out only
    // lower it.
    EXPECT_LE(SplashParticles(), afterBurst);
    // Raised arms are a negative turn about x, which is why the expected angle has a minus sign.
    EXPECT_NEAR(TurnAboutX(*pose->leftArm), -pose->fallArmRaise, 1) << "arms up while falling";
    character->SetDeathAnimation(false);
    Frames(1);
    EXPECT_FALSE(splash->HasSplashed());
}

// Neither component has its parts assigned, and the object has no RunnerCharacter. The frames must
// pass without a crash and leave both in their resting state.
TEST(RunnerLookParts, PartsLeftEmptyAreSkipped) {
    engine::World world;
    engine::InstallStandardSubsystems(world, {});
    auto* go = world.CreateObject("Bare");
    auto* pose = go->AddComponent<RunnerPose>();
    auto* splash = go->AddComponent<FallSplash>();
    for (int i = 0; i < 5; ++i) world.RunFrame(1 / 60.f);
    EXPECT_EQ(pose->Stride(), 0);
    EXPECT_FALSE(splash->HasSplashed());
}

}  // namespace

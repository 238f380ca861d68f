/*
 * Checks that reaching the end of a level sets off the finish effect, and does so once. A small
 * helper builds a finish object with a container, a launcher and a silent particle system, and the
 * tests watch whether that system plays. One test sets the level's progression directly, one
 * checks the threshold alone, and one lets the runner cover the whole track, which brings in the
 * rounding of the real progression.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/spline/spline_path.h"
#include "framework/debug/debug.h"
#include "game/flow/runner_scene_fixture.h"
#include "game/level/runner_level.h"
#include "game/particles/particles_container.h"
#include "game/particles/particles_launcher.h"
#include "modules/level/level_progression.h"

using runner_testing::RunnerScene;

namespace {

// A finish object under the level with one launcher of a stopped particle system.
struct ContainerFinish {
    // The finish hangs under the level object. The closing frame lets the new components start
    // before a test changes the progression.
    explicit ContainerFinish(RunnerScene& s) {
        auto* finish = s.world.CreateObject("Finish", &s.Level()->transform());
        auto* confetti = s.world.CreateObject("Confetti", &finish->transform());
        particles = confetti->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        // Stopped and cleared, so that a system found playing later can only have been started
        // after the setup.
        particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
        auto* launcher = confetti->AddComponent<ParticlesLauncher>();
        launcher->particleSystemToLaunch.Reset(particles);
        finish->AddComponent<ParticlesContainer>()->particlesLaunchers.emplace_back(launcher);
        s.Frames(1);
    }
    engine::ParticleSystem* particles = nullptr;
};

}  // namespace

TEST(ParticlesContainer, FiresItsLaunchersOnceWhenTheProgressionReachesOne) {
    RunnerScene s;
    ContainerFinish finish(s);
    auto* progression = s.Level()->Progression();
    progression->SetValue(0.999f);
    EXPECT_FALSE(finish.particles->IsPlaying()) << "not before the finish";
    {
        // The capture covers just the out-of-range call, so an assertion raised by the other calls
        // is not taken for an expected one.
        Quorvix::Debug::ScopedCapture outOfRange(Quorvix::Debug::Assertions::Expected);
        progression->SetValue(1.2f);  // reported, stored as 1
    }
    EXPECT_TRUE(finish.particles->IsPlaying());

    // Silences the first launch; without this the effect could still be playing and the check
    // below could not tell it from a second launch.
    finish.particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    s.Frames(1);
    progression->SetValue(1.0f);
    EXPECT_FALSE(finish.particles->IsPlaying()) << "once per level instance";
}

TEST(ParticlesContainer, TheFinishIsOneOrShortOfItOnlyByFloatRounding) {
    struct Case {
        float value;
        bool finish;
    };
    // 0.99999988 is what the first shipped level reads with the runner on the end of its track.
    for (const Case& c : {Case{1.0f, true}, Case{0.99999988f, true}, Case{0.9999f, false}, Case{0.5f, false},
                          Case{0.0f, false}})
        EXPECT_EQ(ParticlesContainer::ReachesFinish(c.value), c.finish) << c.value;
}

TEST(ParticlesContainer, FiresWhenTheRunnerRunsTheLevelToItsEnd) {
    RunnerScene s;
    ContainerFinish finish(s);
    s.Tap();
    // A result above 0 means the condition came true within the 600 frames, so the assertion below
    // also covers running out of frames.
    const int frames = s.RunUntil([&] { return finish.particles->IsPlaying(); }, 600);
    ASSERT_GT(frames, 0) << "the finish effect never fired; progression "
                         << s.Level()->Progression()->Value();
    EXPECT_GT(s.Level()->Progression()->Value(), 0.999f) << "fired before the finish";
}

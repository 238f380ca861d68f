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

TEST(ParticlesContainer, FiresItsLaunchersOnceWhenTheProgressionReachesOne) {
    RunnerScene s;
    auto* finish = s.world.CreateObject("Finish", &s.Level()->transform());
    auto* confetti = s.world.CreateObject("Confetti", &finish->transform());
    auto* particles = confetti->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    auto* launcher = confetti->AddComponent<ParticlesLauncher>();
    launcher->particleSystemToLaunch.Reset(particles);
    auto* container = finish->AddComponent<ParticlesContainer>();
    container->particlesLaunchers.emplace_back(launcher);
    s.Frames(1);

    auto* progression = s.Level()->Progression();
    progression->SetValue(0.999f);
    EXPECT_FALSE(particles->IsPlaying()) << "not before the finish";
    {
        Quorvix::Debug::ScopedCapture outOfRange(Quorvix::Debug::Assertions::Expected);
        progression->SetValue(1.2f);  // reported, stored as 1
    }
    EXPECT_TRUE(particles->IsPlaying());

    particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    s.Frames(1);
    progression->SetValue(1.0f);
    EXPECT_FALSE(particles->IsPlaying()) << "once per level instance";
}

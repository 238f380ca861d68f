// Particle systems: emission over a cycle, bursts, stopping with and without clearing, one-shot
// systems ending, unscaled time, and colours.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/graphics.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// Owns a world per test and builds particle systems in it that start playing without a call to
// Play.
struct Particles : ::testing::Test {
    engine::ParticleSystem* Make(void (*configure)(engine::ParticleSystem&)) {
        auto* go = world.CreateObject("Particles");
        // The object stays inactive while the component is added and configured, so the system
        // first becomes active with its final settings. Otherwise it could start with the
        // defaults.
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // A fixed seed makes runs repeatable. It is set before configure, which may still replace
        // it.
        ps->randomSeed = 7;
        configure(*ps);
        go->SetActive(true);
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole number of frames; plain truncation could lose a
        // frame when the division lands just below an integer.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.RunFrame(kFrame);
    }
    engine::World world;
};

TEST_F(Particles, EmitsAtItsRateWhilePlaying) {
    auto* ps = Make([](engine::ParticleSystem& p) {
        p.rateOverTime = 30;
        // Far longer than the run, so no particle dies and the count equals the number emitted: 30
        // per second for one second.
        p.startLifetime = {10, 10};
    });
    EXPECT_TRUE(ps->IsPlaying());
    Run(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(Particles, StopWithClearRemovesEverythingAtOnce) {
    auto* ps = Make([](engine::ParticleSystem& p) { p.rateOverTime = 60; });
    Run(0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
    // Running on shows that the stop lasts and emission does not resume by itself.
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopWithoutClearLetsTheParticlesLiveOut) {
    auto* ps = Make([](engine::ParticleSystem& p) {
        p.rateOverTime = 60;
        p.startLifetime = {0.5f, 0.5f};
    });
    Run(0.5f);
    ps->Stop();
    int left = ps->particleCount();
    EXPECT_GT(left, 0);
    // An explicit Stop ends playing at once, even with particles still alive, unlike a one-shot
    // system that runs out.
    EXPECT_FALSE(ps->IsPlaying());
    Run(0.25f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), left);
    // That makes 0.55 s since the stop, past the 0.5 s lifetime of even the youngest particle.
    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

// Bursts of 25 at 0 s and 5 at 0.5 s live 0.8 s each, so they die at about 0.8 s and 1.3 s, while
// emission ends at 1 s. The checks fall between these moments, at roughly 0.52, 0.92, 1.12 and
// 1.42 s.
TEST_F(Particles, AOneShotBurstEndsAfterItsDurationAndLastParticle) {
    auto* ps = Make([](engine::ParticleSystem& p) {
        p.looping = false;
        p.duration = 1;
        p.rateOverTime = 0;
        p.bursts = {{0, 25}, {0.5f, 5}};
        p.startLifetime = {0.8f, 0.8f};
        p.shape = engine::ParticleShape::Sphere;
    });
    world.RunFrame(kFrame);
    EXPECT_EQ(ps->particleCount(), 25);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 30);  // the second burst is out
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 5);  // the first burst has died
    EXPECT_TRUE(ps->IsEmitting());
    Run(0.2f);  // past the duration: no longer emitting, the last particles still alive
    EXPECT_FALSE(ps->IsEmitting());
    // Past its duration the system still counts as playing until its last particle has died.
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    Run(0.3f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing again starts a new cycle with its bursts.
    ps->Play();
    world.RunFrame(kFrame);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(Particles, ALoopingSystemRepeatsItsBurstsEveryCycle) {
    auto* ps = Make([](engine::ParticleSystem& p) {
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.bursts = {{0.1f, 4}};
        p.startLifetime = {10, 10};
    });
    // The run ends on the very frame of the fourth burst: 96 frames are 1.6 s. With 10 s lifetimes
    // nothing has died, so the count is 4 * 4 = 16.
    Run(1.6f);  // bursts at 0.1, 0.6, 1.1, 1.6
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(Particles, UnscaledTimeKeepsRunningWhenGameTimeStops) {
    auto* scaled = Make([](engine::ParticleSystem& p) { p.rateOverTime = 60; });
    auto* unscaled = Make([](engine::ParticleSystem& p) {
        p.rateOverTime = 60;
        p.useUnscaledTime = true;
    });
    // Set before any frame has run, so the scaled system never gets time to emit.
    world.time().timeScale = 0;
    Run(0.5f);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_NEAR(unscaled->particleCount(), 30, 1);
}

TEST_F(Particles, StartColourAndTheRendererMaterialBelongToTheSystem) {
    auto* a = Make([](engine::ParticleSystem& p) { p.rateOverTime = 0; });
    auto* b = Make([](engine::ParticleSystem& p) { p.rateOverTime = 0; });
    a->SetStartColor(engine::Color::Red());
    // Emit adds particles at once, without a frame and despite the zero rate.
    a->Emit(3);
    for (const auto& particle : a->particles()) EXPECT_EQ(particle.color, engine::Color::Red());
    a->rendererMaterial()->SetColor(engine::Color::Blue());
    EXPECT_EQ(a->rendererMaterial()->GetColor(), engine::Color::Blue());
    // The second system exists for this check: recolouring one material must not reach another
    // system's.
    EXPECT_EQ(b->rendererMaterial()->GetColor(), engine::Color::White());
}

TEST_F(Particles, ADripFallsAndNothingPassesTheCap) {
    auto* ps = Make([](engine::ParticleSystem& p) {
        p.shape = engine::ParticleShape::Drip;
        p.startSpeed = {1, 1};
        p.gravityModifier = 1;
        p.rateOverTime = 1000;
        p.maxParticles = 50;
        p.startLifetime = {5, 5};
    });
    Run(0.5f);
    // At 1000 per second the cap of 50 is reached within a few frames, and with 5 s lifetimes no
    // place frees up again.
    EXPECT_EQ(ps->particleCount(), 50);
    // A start speed of 1 alone cannot give less than -1, so gravity must have acted. The full cap
    // means that no particle is fresh from the emitter.
    for (const auto& particle : ps->particles()) EXPECT_LT(particle.velocity.y, -1);
}

TEST_F(Particles, DrawsOneCameraFacingItemPerParticle) {
    auto* ps = Make([](engine::ParticleSystem& p) { p.rateOverTime = 0; });
    ps->Emit(4);
    engine::DrawList list;
    ps->CollectDraws(list);
    ASSERT_EQ(list.items.size(), 4u);
    for (const auto& item : list.items) {
        EXPECT_TRUE(item.billboard);
        EXPECT_TRUE(item.transparent);
    }
}

}  // namespace

/*
 * Checks how a Destructible swaps an intact model for loose pieces, pushes them apart and is put
 * back by a reset. Contacts are not simulated: tests raise the crate's own PhysicsEvents with
 * hand-made collisions or colliders, and the Destructible, which subscribed when the crate was
 * activated, decides whether to break. Other tests call Explode, SetIsBroken or the reset manager
 * directly. Explosion strength is not readable, so it is judged by the speed of the pieces after
 * one physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"
#include "modules/physics/destructible.h"
#include "modules/physics/destructor.h"
#include "modules/physics/physics_events.h"
#include "modules/reset/resetable_manager.h"
#include "modules/support/scene_fixture.h"

using namespace Quorvix::Modules;
using engine::Vec3;
using Quorvix::Debug;

namespace {

constexpr int kBreakerLayer = 8;

// A crate: an intact box, two pieces (rigid bodies without gravity) and an explosion effect, broken
// by layer 8 from its own contact events.
class DestructibleTest : public testing::Test, public modules_testing::SceneFixture {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::TweenSystem>(world);
        world.AddSubsystem<engine::PhysicsWorld>();
        resets = AddManager<ResetableManager>();
        StartGameflow();
    }

    Destructible* MakeCrate(bool withEvents = true) {
        crate = world.CreateObject("Crate");
        // Kept inactive until fully wired, because activation is when the Destructible hides the
        // pieces, detaches the effect, records the piece positions and warns if it has no contact
        // events. Fields that tests change after this method, such as breakMask or
        // explosionRadius, are read later, at the hit.
        crate->SetActive(false);
        // Each crate apart from the others, so that their pieces never touch.
        origin = Vec3(20.f * static_cast<float>(crates++), 0, 10);
        // Crates stand at x = 0, 20, 40 and so on. With pieces at -1 and 1 from the centre, the
        // nearest pieces of two neighbours start 18 apart.
        crate->transform().SetPosition(origin);
        intact = world.CreateObject("Intact", &crate->transform());
        pieces = world.CreateObject("Pieces", &crate->transform());
        for (float x : {-1.f, 1.f}) {
            auto* piece = world.CreateObject("Piece", &pieces->transform());
            piece->transform().SetLocalPosition({x, 0, 0});
            piece->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            // Without gravity the speed after a step comes from the explosion alone, which the
            // strength comparison relies on.
            piece->AddComponent<engine::RigidBody>()->SetUseGravity(false);
        }
        effect = world.CreateObject("Boom", &crate->transform());
        auto* sparks = effect->AddComponent<engine::ParticleSystem>();
        // With this off, a playing effect can only mean that an explosion started it.
        sparks->playOnAwake = false;
        auto* d = crate->AddComponent<Destructible>();
        d->notBrokenObject = intact;
        d->brokenObject = pieces;
        // The mask holds one bit per layer: layer 8 is bit 256, while the layer 9 used in the
        // impact cases would be bit 512 and does not match.
        d->breakMask = 1u << kBreakerLayer;
        d->explosionParticleSystem = effect;
        if (withEvents) d->breakPhysicsEvent = crate->AddComponent<PhysicsEvents>();
        d->onExplode.Add([this] { ++explosions; });
        crate->SetActive(true);
        return d;
    }

    // A collision from an object of `layer` with an impulse of `impulse` along x and `points` contacts.
    engine::Collision Hit(int layer, float impulse, int points = 1) {
        // The collision needs a real object behind it, since the layer is read from there. Its
        // contacts lie at the centre of the latest crate, so MakeCrate has to run first.
        auto* other = world.CreateObject("Hitter");
        other->SetLayer(layer);
        engine::Collision c;
        c.gameObject = other;
        c.impulse = {impulse, 0, 0};
        engine::ContactPoint contact;
        contact.point = origin;
        contact.normal = {1, 0, 0};
        c.contacts.assign(static_cast<size_t>(points), contact);
        return c;
    }
    // The speed of each piece after one physics step.
    std::vector<float> PieceSpeedsAfterAStep(Destructible& d) {
        Frames(1);
        std::vector<float> speeds;
        // Speeds come in the order of Pieces(), so index 0 is the piece that started at x = -1.
        for (const auto& p : d.Pieces()) speeds.push_back(glm::length(p.body->velocity()));
        return speeds;
    }

    ResetableManager* resets = nullptr;
    // These four follow the latest MakeCrate call. A test with several crates reaches the earlier
    // ones through the returned Destructible.
    engine::GameObject* crate = nullptr;
    engine::GameObject* intact = nullptr;
    engine::GameObject* pieces = nullptr;
    engine::GameObject* effect = nullptr;
    int explosions = 0;
    int crates = 0;
    Vec3 origin{0, 0, 0};
};

TEST_F(DestructibleTest, StartsIntactWithTheEffectDetachedAndThePiecesRecorded) {
    Destructible* d = MakeCrate();
    EXPECT_FALSE(d->IsBroken());
    EXPECT_TRUE(intact->activeSelf());
    EXPECT_FALSE(pieces->activeSelf());
    EXPECT_EQ(effect->transform().parent(), nullptr);
    ASSERT_EQ(d->Pieces().size(), 2u);
    EXPECT_EQ(d->Pieces()[0].localPosition, Vec3(-1, 0, 0));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ImpactCase {
    const char* name;
    int layer;
    float impulse;
    bool breaks;
};

// Only the parameter interface is added, because DestructibleTest already brings in testing::Test
// and a second copy of that base would be ambiguous.
class DestructibleImpactTest : public DestructibleTest, public testing::WithParamInterface<ImpactCase> {};

TEST_P(DestructibleImpactTest, BreaksOnlyFromItsLayersAtTheThreshold) {
    const ImpactCase& c = GetParam();
    Destructible* d = MakeCrate();
    crate->GetComponent<PhysicsEvents>()->onCollisionEnter.Raise(Hit(c.layer, c.impulse));
    EXPECT_EQ(d->IsBroken(), c.breaks);
    EXPECT_EQ(explosions, c.breaks ? 1 : 0);
    EXPECT_EQ(pieces->activeSelf(), c.breaks);
    EXPECT_EQ(intact->activeSelf(), !c.breaks);
}

// The fixture sets no impulse threshold, so these rows pin the default: 3 breaks and 2.99 does
// not. Changing that default means changing the rows.
INSTANTIATE_TEST_SUITE_P(Cases, DestructibleImpactTest,
                         testing::Values(ImpactCase{"ExactlyTheThreshold", kBreakerLayer, 3, true},
                                         ImpactCase{"JustBelow", kBreakerLayer, 2.99f, false},
                                         ImpactCase{"Hard", kBreakerLayer, 50, true},
                                         ImpactCase{"LayerOutsideTheMask", 9, 50, false}),
                         [](const testing::TestParamInfo<ImpactCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DestructibleTest, TheDefaultEmptyMaskLetsNothingBreakItByContact) {
    Destructible* d = MakeCrate();
    // MakeCrate has set a mask, so it is cleared again. The hit is far above the threshold, which
    // leaves the mask as the only thing that can stop it; zero must not be taken to mean every
    // layer.
    d->breakMask = 0;
    crate->GetComponent<PhysicsEvents>()->onCollisionEnter.Raise(Hit(0, 100));
    EXPECT_FALSE(d->IsBroken());
}

TEST_F(DestructibleTest, FixedStrengthIgnoresTheImpulseButADestructorStillScalesBySpeed) {
    // Relative to a reference explosion of strength 10 at the same centre.
    Destructible* reference = MakeCrate();
    reference->Explode(origin, 5, 10);
    // The pieces, radius and centre are alike for each crate, so the ratio of two speeds equals
    // the ratio of the strengths, whatever the mass or the falloff.
    const float referenceSpeed = PieceSpeedsAfterAStep(*reference)[0];
    ASSERT_GT(referenceSpeed, 0);

    struct Case {
        const char* name;
        bool fixed;
        bool byDestructor;
        float expectedStrength;
    };
    // With a multiplier of 2, an impulse of 10 gives 20, a fixed strength gives the multiplier
    // alone, 2, and a destructor at speed 4 gives 8 although the fixed flag is set. Against the
    // reference of 10 the speed ratios are 2, 0.2 and 0.8.
    for (const Case& c : {Case{"impulse", false, false, 20}, Case{"fixed", true, false, 2},
                          Case{"destructor", true, true, 8}}) {
        Destructible* d = MakeCrate();
        d->explosionRadius = 5;
        d->explosionStrengthMultiplier = 2;
        d->useFixedExplosionStrength = c.fixed;
        if (c.byDestructor) {
            auto* ball = world.CreateObject("Ball");
            ball->SetLayer(kBreakerLayer);
            // A trigger event hands over a collider without contact points, so the ball itself is
            // placed on the crate's centre to match the reference explosion.
            ball->transform().SetPosition(origin);
            auto* collider = ball->AddComponent<engine::SphereCollider>();
            ball->AddComponent<Destructor>()->getVelocity = [] { return 4.f; };
            crate->GetComponent<PhysicsEvents>()->onTriggerEnter.Raise(*collider);
        } else {
            crate->GetComponent<PhysicsEvents>()->onCollisionEnter.Raise(Hit(kBreakerLayer, 10));
        }
        ASSERT_TRUE(d->IsBroken()) << c.name;
        EXPECT_NEAR(PieceSpeedsAfterAStep(*d)[0] / referenceSpeed, c.expectedStrength / 10, 1e-3) << c.name;
    }
}

TEST_F(DestructibleTest, ADestructorBreaksOnlyWithASpeedAtTheThreshold) {
    struct Case {
        const char* name;
        bool hasDestructor;
        bool setsVelocity;
        float speed;
        bool breaks;
    };
    // The layer matches in each row, so only the Destructor decides. Speed 3 is just enough and
    // 2.9 is not; a Destructor whose getVelocity was left empty must not break the crate or be
    // called, and a collider without one does nothing.
    for (const Case& c : {Case{"fast", true, true, 3, true}, Case{"slow", true, true, 2.9f, false},
                          Case{"unset", true, false, 0, false}, Case{"none", false, false, 0, false}}) {
        Destructible* d = MakeCrate();
        auto* ball = world.CreateObject("Ball");
        ball->SetLayer(kBreakerLayer);
        auto* collider = ball->AddComponent<engine::SphereCollider>();
        if (c.hasDestructor) {
            auto* destructor = ball->AddComponent<Destructor>();
            if (c.setsVelocity) destructor->getVelocity = [speed = c.speed] { return speed; };
        }
        crate->GetComponent<PhysicsEvents>()->onTriggerEnter.Raise(*collider);
        EXPECT_EQ(d->IsBroken(), c.breaks) << c.name;
    }
}

TEST_F(DestructibleTest, TheExplosionCentreIsTheMeanOfTheFirstFourContactPoints) {
    engine::Collision c;
    for (float x : {1.f, 2.f, 3.f, 6.f, 100.f, 200.f}) {
        engine::ContactPoint contact;
        contact.point = {x, 0, 0};
        c.contacts.push_back(contact);
    }
    auto centre = Destructible::ComputeAverageContactPoint(c);
    ASSERT_TRUE(centre.has_value());
    // (1 + 2 + 3 + 6) / 4 = 3. Counting all six points would give 52 instead.
    EXPECT_EQ(*centre, Vec3(3, 0, 0));
    EXPECT_FALSE(Destructible::ComputeAverageContactPoint(engine::Collision{}).has_value());
}

TEST_F(DestructibleTest, ACollisionWithoutContactPointsIsReportedAndBreaksAroundTheObject) {
    Destructible* d = MakeCrate();
    Debug::ScopedCapture capture;
    crate->GetComponent<PhysicsEvents>()->onCollisionEnter.Raise(Hit(kBreakerLayer, 10, 0));
    EXPECT_TRUE(d->IsBroken());
    EXPECT_EQ(capture.Messages(Debug::Severity::Warning).size(), 1u);
    // Averaging zero points would divide by zero, and the resulting NaN would spread into the
    // velocities; finite speeds show that a usable centre took its place.
    for (float speed : PieceSpeedsAfterAStep(*d)) EXPECT_TRUE(std::isfinite(speed));
}

TEST_F(DestructibleTest, ExplodingAgainPushesAndRaisesAgainWhileSettingTheStateChangesOnlyTheModels) {
    Destructible* d = MakeCrate();
    d->Explode(origin, 5, 10);
    d->Explode(origin, 5, 10);
    EXPECT_EQ(explosions, 2);
    EXPECT_TRUE(pieces->activeSelf());
    d->SetIsBroken(false);
    EXPECT_TRUE(intact->activeSelf());
    d->SetIsBroken(true);
    // Still two: SetIsBroken switches the models without raising onExplode, and it leaves the
    // effect as Explode left it, playing at the explosion centre.
    EXPECT_EQ(explosions, 2);
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(effect->transform().position(), origin);
}

TEST_F(DestructibleTest, AResetPutsThePiecesBackAtRestAndRestoresTheStartingState) {
    for (bool brokenOnStart : {false, true}) {
        Destructible* d = MakeCrate();
        // Set after creation, so the crate begins intact in both rounds and only the reset acts on
        // this value. In the second round the pieces therefore stay visible, but must be back in
        // place and at rest.
        d->isBrokenOnStart = brokenOnStart;
        int heardReset = 0;
        d->onReset.Add([&](Resetable&) { ++heardReset; });
        d->Explode(origin, 5, 100);
        Frames(30);
        // Makes sure the pieces have really moved, otherwise the position check after the reset
        // would prove nothing.
        ASSERT_GT(glm::distance(d->Pieces()[0].body->transform().localPosition(), Vec3(-1, 0, 0)), 0.1f);
        resets->ResetAll();
        EXPECT_EQ(heardReset, 1);
        EXPECT_EQ(d->IsBroken(), brokenOnStart);
        EXPECT_EQ(pieces->activeSelf(), brokenOnStart);
        EXPECT_FALSE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying());
        for (const auto& piece : d->Pieces()) {
            EXPECT_NEAR(glm::distance(piece.body->transform().localPosition(), piece.localPosition), 0, 1e-5);
            EXPECT_EQ(piece.body->velocity(), Vec3(0));
        }
        // The onReset listener refers to this round's heardReset, so the crate must be gone before
        // the next round's ResetAll could raise it again.
        world.Destroy(crate);
        Frames(1);
    }
}

TEST_F(DestructibleTest, WithoutContactEventsItWarnsAndBreaksOnlyWhenAsked) {
    // Opened before the crate is made, because the warning is given during its activation.
    Debug::ScopedCapture capture;
    Destructible* d = MakeCrate(false);
    EXPECT_EQ(capture.Messages(Debug::Severity::Warning),
              std::vector<std::string>{"BreakPhysicsEvent is missing in Crate, the object won't break."});
    d->Explode(origin, 1, 1);
    EXPECT_TRUE(d->IsBroken());
}

TEST_F(DestructibleTest, TheDetachedEffectGoesWithTheDestructible) {
    MakeCrate();
    engine::Ref<engine::GameObject> boom(effect);
    world.Destroy(crate);
    // The effect is no longer a child, so destroying the crate does not take it along by itself;
    // the Destructible has to destroy it. The second frame leaves time for a destruction requested
    // during the first.
    Frames(2);
    EXPECT_FALSE(boom);
}

TEST_F(DestructibleTest, PiecesWithoutBodiesOrCollidersGetThem) {
    Debug::ScopedCapture capture;
    Destructible* d = MakeCrate();
    // Added after the crate was created, so the explicit call below has to find it. It carries a
    // renderer but neither body nor collider.
    auto* shard = world.CreateObject("Shard", &pieces->transform());
    shard->AddComponent<engine::MeshRenderer>();
    d->AddCollidersAndRigidbodies();
    EXPECT_NE(shard->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_NE(shard->GetComponent<engine::BoxCollider>(), nullptr);
    d->brokenObject = nullptr;
    d->AddCollidersAndRigidbodies();
    // Exactly one warning: the first call, with pieces present, has to stay silent.
    EXPECT_EQ(capture.Messages(Debug::Severity::Warning),
              std::vector<std::string>{"Need brokenObject reference to generate colliders and rigidbodies."});
}

}  // namespace

#include <cmath>
#include <functional>

#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::ContactLog;

class Collisions : public physics_test::PhysicsFixture {
protected:
    // A floor whose top is at y = 0.
    GameObject* Floor() {
        auto* floor = Object("Floor", {0, -0.5f, 0});
        Box(floor, {20, 1, 20});
        return floor;
    }
};

TEST_F(Collisions, AFallingBoxLandsWithAnImpulseAndContactPointsOnTheFloor) {
    auto* floorLog = Floor()->AddComponent<ContactLog>();
    auto* crate = Object("Crate", {0, 2, 0});
    Box(crate, {1, 1, 1});
    Body(crate, false, 2);
    auto* crateLog = crate->AddComponent<ContactLog>();

    for (int i = 0; i < 120 && crateLog->collisions.empty(); ++i) Step();
    ASSERT_FALSE(crateLog->collisions.empty());
    const Collision& hit = crateLog->collisions.front();
    EXPECT_EQ(crateLog->calls.front(), "hit:Floor");
    EXPECT_FALSE(hit.rigidbody);  // the floor has no body
    ASSERT_GE(hit.contactCount(), 1u);
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.1f);
        EXPECT_LE(std::abs(p.point.x), 0.55f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // away from the floor, towards the crate
        EXPECT_EQ(p.thisCollider.get(), crate->GetComponent<Collider>());
    }
    // Falling 1.5 units: about 5.4 units per second, stopped by the floor: about m v upwards.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.6f);  // the floor rises towards the crate
    EXPECT_GT(hit.impulse.y, 0.5f * 2 * 5.4f);
    EXPECT_LT(hit.impulse.y, 1.5f * 2 * 5.4f);

    // The floor hears the mirror image.
    ASSERT_FALSE(floorLog->collisions.empty());
    const Collision& floorSide = floorLog->collisions.front();
    EXPECT_EQ(floorLog->calls.front(), "hit:Crate");
    EXPECT_NEAR(floorSide.impulse.y, -hit.impulse.y, 1e-4f);
    EXPECT_NEAR(floorSide.contacts.front().normal.y, -1, 1e-3f);
    EXPECT_TRUE(floorSide.rigidbody);

    // Resting: the pose is written back, it stays in touch and falls asleep.
    Step(240);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(crate->GetComponent<RigidBody>()->IsSleeping());
    EXPECT_EQ(crateLog->Count("hit:Floor"), 1u);
    EXPECT_EQ(crateLog->calls.back(), "touch:Floor");
}

TEST_F(Collisions, LiftedOffTheFloorTheTouchEnds) {
    Floor();
    auto* crate = Object("Crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    auto* body = Body(crate, false);
    auto* log = crate->AddComponent<ContactLog>();
    Step(10);
    ASSERT_EQ(log->Count("hit:Floor"), 1u);
    body->SetVelocity({0, 10, 0});
    Step(10);
    EXPECT_EQ(log->Count("part:Floor"), 1u);
    EXPECT_GT(crate->transform().position().y, 1.5f);
}

TEST_F(Collisions, AKinematicPieceMadeDynamicCanBePushedAtOnce) {
    Floor();
    auto* piece = Object("Piece", {0, 0.5f, 0});
    Box(piece, {1, 1, 1});
    auto* body = Body(piece, true);
    Step(30);
    EXPECT_FLOAT_EQ(piece->transform().position().y, 0.5f);  // kinematic: physics leaves it where it is
    body->SetKinematic(false);
    body->AddImpulse({0, 0, 1});
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    Step(30);
    EXPECT_GT(piece->transform().position().z, 0.1f);
}

TEST_F(Collisions, ADynamicBodyFallsUnderGravityAndMovingItsTransformTeleportsIt) {
    auto* ball = Object("Ball", {0, 10, 0});
    Sphere(ball, 0.5f);
    auto* body = Body(ball, false);
    Step(60);
    // Free fall for a second: about g/2 (the step integration lands a little under).
    EXPECT_NEAR(ball->transform().position().y, 10 - 9.81f / 2, 0.2f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    ball->transform().SetPosition({3, 20, 0});
    Step();
    EXPECT_NEAR(ball->transform().position().x, 3, 1e-4f);
    EXPECT_GT(ball->transform().position().y, 19.5f);

    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 0});
    float height = ball->transform().position().y;
    Step(30);
    EXPECT_NEAR(ball->transform().position().y, height, 1e-5f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-5f);
}

TEST_F(Collisions, DragSlowsABody) {
    auto* ball = Object("Ball");
    Sphere(ball, 0.5f);
    auto* body = Body(ball, false);
    body->SetUseGravity(false);
    body->SetDrag(1);
    body->SetVelocity({10, 0, 0});
    Step(60);
    // Each step keeps 1 / (1 + dt): after a second, (1 + 1/60)^-60 of the speed.
    EXPECT_NEAR(body->velocity().x, 10 * std::pow(1 + 1.0f / 60, -60.0f), 0.05f);
}

// The push a body gets from an explosion falls off with distance and ends at the radius.
struct Blast {
    float distance;
    float expectedSpeed;  // after an impulse of 10 on a 1 kg body with radius 4
};

class ExplosionFalloff : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<Blast> {};

TEST_P(ExplosionFalloff, StrengthFallsLinearlyToZeroAtTheRadius) {
    auto* piece = Object("Piece", {GetParam().distance, 0, 0});
    Box(piece, {0.2f, 0.2f, 0.2f});
    auto* body = Body(piece, false);
    body->SetUseGravity(false);
    body->AddExplosionForce(10, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionFalloff,
                         ::testing::Values(Blast{1, 7.5f}, Blast{2, 5}, Blast{3.9f, 0.25f}, Blast{4, 0},
                                           Blast{9, 0}, Blast{-2, -5}));

TEST_F(Collisions, ExplosionForceIsAContinuousForceAndTheUpwardsModifierLifts) {
    auto* piece = Object("Piece", {1, 0, 0});
    Box(piece, {0.2f, 0.2f, 0.2f});
    auto* body = Body(piece, false, 2);
    body->SetUseGravity(false);
    body->AddExplosionForce(120, {0, 0, 0}, 2, 1);
    Step();
    // Strength 60 N along (1, 1, 0) / sqrt 2 for one step, on 2 kg.
    float expected = 60 / std::sqrt(2.0f) / 2 * kStep;
    EXPECT_NEAR(body->velocity().x, expected, 1e-3f);
    EXPECT_NEAR(body->velocity().y, expected, 1e-3f);
    // Forces last one step only.
    Step();
    EXPECT_NEAR(body->velocity().x, expected, 1e-3f);
}

TEST_F(Collisions, ForcesAreRefusedWhenNotFiniteAndIgnoredOnKinematicBodies) {
    auto* piece = Object("Piece");
    Box(piece, {1, 1, 1});
    auto* body = Body(piece, false);
    body->SetUseGravity(false);
    body->AddForce({NAN, 0, 0}, ForceMode::Impulse);
    body->AddExplosionForce(INFINITY, {0, 0, 0}, 1);
    body->SetMass(-1);
    EXPECT_EQ(body->mass(), 1);
    Step();
    EXPECT_TRUE(IsFinite(piece->transform().position()));
    body->SetKinematic(true);
    body->AddImpulse({5, 0, 0});
    Step();
    EXPECT_EQ(piece->transform().position(), Vec3(0));
}

TEST_F(Collisions, LayersTheMatrixKeepsApartDoNotCollide) {
    auto* floor = Object("Floor", {0, -0.5f, 0}, 3);
    Box(floor, {20, 1, 20});
    auto* crate = Object("Crate", {0, 1, 0}, 5);
    Box(crate, {1, 1, 1});
    Body(crate, false);
    auto* log = crate->AddComponent<ContactLog>();
    physics.IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(5, 3));
    Step(60);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_LT(crate->transform().position().y, -1);  // fell through
}

TEST_F(Collisions, AChildColliderIsPartOfItsParentsBody) {
    Floor();
    auto* cart = Object("Cart", {0, 2, 0});
    Body(cart, false);
    auto* cartLog = cart->AddComponent<ContactLog>();
    auto* wheel = world.CreateObject("Wheel", &cart->transform());
    wheel->transform().SetLocalPosition({0, -1, 0});
    Sphere(wheel, 0.25f);
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    Step(120);
    // The wheel (a quarter below the cart's centre minus one) rests on the floor.
    EXPECT_NEAR(cart->transform().position().y, 1.25f, 0.05f);
    EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(wheelLog->Count("hit:Floor"), 1u);
    EXPECT_EQ(cartLog->Count("hit:Floor"), 1u);
}

}  // namespace

namespace {

using namespace engine;
using physics_test::ContactLog;

TEST_F(Collisions, EachPartOfABodyReportsItsOwnContacts) {
    Floor();
    auto* frame = Object("Frame", {0, 2, 0});
    Body(frame, false);
    auto* high = world.CreateObject("High", &frame->transform());
    high->transform().SetLocalPosition({-1, 0.5f, 0});
    Sphere(high, 0.3f);
    auto* highLog = high->AddComponent<ContactLog>();
    auto* low = world.CreateObject("Low", &frame->transform());
    low->transform().SetLocalPosition({1, -0.5f, 0});
    Sphere(low, 0.3f);
    auto* lowLog = low->AddComponent<ContactLog>();
    for (int i = 0; i < 120 && lowLog->collisions.empty(); ++i) Step();
    ASSERT_FALSE(lowLog->collisions.empty());
    EXPECT_TRUE(highLog->collisions.empty());  // the high part has not landed yet
    for (const ContactPoint& p : lowLog->collisions.front().contacts) {
        EXPECT_EQ(p.thisCollider.get(), low->GetComponent<Collider>());
        EXPECT_NEAR(p.point.x, 1, 0.1f);
    }
}

}  // namespace

namespace {

using namespace engine;

TEST_F(Collisions, AColliderFollowsItsOwnerWhenReparentedOrWhenTheBodyGoes) {
    auto* cart = Object("Cart", {0, 5, 0});
    auto* body = Body(cart, false);
    body->SetUseGravity(false);
    auto* loose = Object("Loose", {3, 5, 0});
    auto* collider = Box(loose, {1, 1, 1});
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    loose->transform().SetParent(&cart->transform());
    Step();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_EQ(physics.DynamicBodyCount(), 1u);
    body->SetVelocity({1, 0, 0});
    Step(30);
    EXPECT_NEAR(loose->transform().position().x, 3.5f, 0.02f);  // carried by the cart

    body->SetEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.DynamicBodyCount(), 0u);
    float x = loose->transform().position().x;
    Step(30);
    EXPECT_FLOAT_EQ(loose->transform().position().x, x);
}

}  // namespace

namespace {

using namespace engine;

TEST_F(Collisions, AKinematicSolidMovedIntoASleepingBodyWakesAndPushesIt) {
    Floor();
    auto* crate = Object("Crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    auto* body = Body(crate, false);
    Step(200);
    ASSERT_TRUE(body->IsSleeping());
    auto* pusher = Object("Pusher", {-3, 0.5f, 0});
    Box(pusher, {1, 1, 1});
    Body(pusher, true);
    for (int i = 1; i <= 30; ++i) {
        pusher->transform().SetPosition({-3 + i * 0.1f, 0.5f, 0});
        Step();
    }
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(crate->transform().position().x, 0.5f);
}

// A moved solid wakes only the sleeping bodies it reaches, whether the world has few bodies or
// many (it finds them differently then).
TEST_F(Collisions, AMovedSolidWakesOnlyTheSleepingBodiesItReaches) {
    for (const int others : {0, 160}) {
        SCOPED_TRACE(others);
        World local;
        local.AddSubsystem<PhysicsWorld>();
        auto add = [&](const char* name, Vec3 at, bool kinematic) {
            auto* go = local.CreateObject(name);
            go->transform().SetPosition(at);
            go->AddComponent<BoxCollider>();
            auto* body = go->AddComponent<RigidBody>();
            body->SetKinematic(kinematic);
            return body;
        };
        auto* floor = local.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        RigidBody* near = add("Near", {0, 0.5f, 0}, false);
        RigidBody* far = add("Far", {6, 0.5f, 0}, false);
        for (int i = 0; i < others; ++i)
            add("Other", {-9 + (i % 16) * 1.2f, 0.5f, (i / 16 < 5 ? -9 : -3.6f) + (i / 16) * 1.2f}, false);
        for (int i = 0; i < 400 && !(near->IsSleeping() && far->IsSleeping()); ++i) local.RunFrame(kStep);
        ASSERT_TRUE(near->IsSleeping());
        ASSERT_TRUE(far->IsSleeping());
        RigidBody* pusher = add("Pusher", {-3, 0.5f, 0}, true);
        for (int i = 1; i <= 20; ++i) {
            pusher->transform().SetPosition({-3 + i * 0.1f, 0.5f, 0});
            local.RunFrame(kStep);
        }
        EXPECT_FALSE(near->IsSleeping());
        EXPECT_TRUE(far->IsSleeping());
    }
}

// A crate asleep on the floor keeps its touch without Bullet looking at the pair again; what
// changes around it still ends the touch: the floor taken away, or a layer the floor ignores.
struct SleepingTouchCase {
    const char* name;
    std::function<void(GameObject& floor, GameObject& crate)> change;
};

TEST_F(Collisions, ASleepingCratesTouchEndsWhenWhatHoldsItChanges) {
    const SleepingTouchCase cases[] = {
        {"floor moved away",
         [](GameObject& floor, GameObject&) {
             floor.transform().SetPosition({0, -10, 0});
         }},
        {"crate on an ignored layer", [](GameObject&, GameObject& crate) { crate.SetLayer(3); }},
    };
    for (const SleepingTouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        auto& localPhysics = local.AddSubsystem<PhysicsWorld>();
        localPhysics.IgnoreLayerCollision(0, 3);
        auto* floor = local.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        auto* crate = local.CreateObject("Crate");
        crate->transform().SetPosition({0, 0.5f, 0});
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<RigidBody>();
        auto* log = crate->AddComponent<ContactLog>();
        for (int i = 0; i < 300 && !body->IsSleeping(); ++i) local.RunFrame(kStep);
        ASSERT_TRUE(body->IsSleeping());
        // Asleep, the touch goes on step after step, with its points.
        const size_t touches = log->Count("touch:Floor");
        for (int i = 0; i < 5; ++i) local.RunFrame(kStep);
        EXPECT_EQ(log->Count("touch:Floor"), touches + 5);
        EXPECT_GE(log->collisions.back().contactCount(), 1u);
        EXPECT_EQ(log->Count("part:Floor"), 0u);

        c.change(*floor, *crate);
        for (int i = 0; i < 10; ++i) local.RunFrame(kStep);
        EXPECT_EQ(log->Count("part:Floor"), 1u);
        EXPECT_EQ(log->calls.back(), "part:Floor");
    }
}

// A listener that comes to a sleeping crate hears its touch at once, with the contact points.
TEST_F(Collisions, AListenerAddedToASleepingCrateHearsItsTouchWithPoints) {
    Floor();
    auto* crate = Object("Crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    auto* body = Body(crate, false);
    for (int i = 0; i < 300 && !body->IsSleeping(); ++i) Step();
    ASSERT_TRUE(body->IsSleeping());
    Step(5);
    auto* log = crate->AddComponent<ContactLog>();
    Step();
    ASSERT_EQ(log->calls, std::vector<std::string>{"touch:Floor"});
    ASSERT_GE(log->collisions.back().contactCount(), 1u);
    for (const ContactPoint& p : log->collisions.back().contacts) EXPECT_NEAR(p.point.y, 0, 0.1f);
    EXPECT_GT(log->collisions.back().impulse.y, 0);
    Step();
    EXPECT_EQ(log->Count("touch:Floor"), 2u);
    EXPECT_TRUE(body->IsSleeping());
}

}  // namespace

// A world with no dynamic body skips most of Bullet's step; one that arrives later still meets
// the solids that were there all along, including a kinematic one that kept moving.
TEST_F(Collisions, ABodyAddedAfterStepsWithoutAnyStillLandsAndIsHit) {
    Floor();
    auto* paddle = Object("Paddle", {3, 0.5f, 0});
    Box(paddle, {1, 1, 1});
    Body(paddle, true);
    for (int i = 0; i < 30; ++i) {
        paddle->transform().SetPosition({3.0f + i * 0.01f, 0.5f, 0});
        Step();
    }
    auto* crate = Object("Crate", {0, 1, 0});
    Box(crate, {1, 1, 1});
    Body(crate, false);
    auto* log = crate->AddComponent<ContactLog>();
    Step(60);
    EXPECT_EQ(log->Count("hit:Floor"), 1u);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // The paddle sweeps into the crate and pushes it along.
    for (int i = 0; i < 60; ++i) {
        paddle->transform().SetPosition({3.29f - i * 0.05f, 0.5f, 0});
        Step();
    }
    EXPECT_EQ(log->Count("hit:Paddle"), 1u);
    EXPECT_LT(crate->transform().position().x, -0.3f);  // it started at 0
}

// A trigger on a dynamic body moves with it and reports what it overlaps, but Bullet must not
// treat it as part of the body's solid shape: the crate rests on its own box, not on the zone.
TEST_F(Collisions, ATriggerOnADynamicBodyNeverPushes) {
    auto* floorLog = Floor()->AddComponent<ContactLog>();
    auto* crate = Object("Crate", {0, 1, 0});
    Box(crate, {1, 1, 1});
    Sphere(crate, 2, true);
    Body(crate, false);
    Step(120);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->Count("hit:Crate"), 1u);
    EXPECT_EQ(floorLog->Count("enter:Crate"), 1u);  // the zone still overlaps the floor
}

// A dynamic body whose only collider is a trigger falls through what it meets and reports it.
TEST_F(Collisions, ADynamicBodyWithOnlyATriggerFallsThroughTheFloor) {
    auto* floorLog = Floor()->AddComponent<ContactLog>();
    auto* probe = Object("Probe", {0, 1, 0});
    Sphere(probe, 0.5f, true);
    Body(probe, false);
    Step(90);
    const Vec3 at = probe->transform().position();
    EXPECT_LT(at.y, -2.0f);
    EXPECT_TRUE(IsFinite(at));
    EXPECT_EQ(floorLog->Collapsed(), (std::vector<std::string>{"enter:Probe", "stay:Probe", "exit:Probe"}));
}

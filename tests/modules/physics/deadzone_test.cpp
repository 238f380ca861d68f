/*
 * Checks what a Deadzone does to objects that enter it, and that PhysicsEvents relays contacts to
 * its listeners. Two tests call OnObjectEntered themselves, so their outcome rests on the zone's
 * decision alone; the other two let a body fall through the simulated world for up to 120 frames.
 * A destroyed object is recognised by an engine::Ref taken beforehand, which turns false once a
 * frame has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "modules/physics/deadzone.h"
#include "modules/physics/physics_events.h"
#include "modules/pooling/pool_fixture.h"

using namespace Quorvix::Modules;
using engine::Vec3;

namespace {

class DeadzoneTest : public testing::Test, public modules_testing::PoolFixture {
protected:
    DeadzoneTest() { world.AddSubsystem<engine::PhysicsWorld>(); }

    // A 20 x 2 x 20 trigger zone at y = -5.
    Deadzone* MakeZone(bool checkPoolable) {
        auto* go = world.CreateObject("Deadzone");
        // Activation comes last, so that the zone is created with its collider and checkPoolable
        // already in place.
        go->SetActive(false);
        go->transform().SetPosition({0, -5, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({20, 2, 20});
        auto* zone = go->AddComponent<Deadzone>();
        zone->checkPoolable = checkPoolable;
        go->SetActive(true);
        return zone;
    }
    engine::TemplateRef ball = modules_testing::PooledTemplate(
        "Ball", {{{"type", "SphereCollider"}, {"radius", 0.5}}, {{"type", "RigidBody"}}});
};

enum class Kind { PooledCopy, HandPlacedPoolable, Plain };

TEST_F(DeadzoneTest, ReturnsPooledCopiesAndDestroysEverythingElse) {
    struct Case {
        bool checkPoolable;
        Kind kind;
        bool returned;  // otherwise destroyed
    };
    // Carrying a Poolable is not enough to be returned: without a source pool its release destroys
    // the object, as row two expects. Row four turns checkPoolable off, and then even a real
    // pooled copy is destroyed.
    const std::vector<Case> cases{{true, Kind::PooledCopy, true},
                                  {true, Kind::HandPlacedPoolable, false},
                                  {true, Kind::Plain, false},
                                  {false, Kind::PooledCopy, false}};
    for (const Case& c : cases) {
        Deadzone* zone = MakeZone(c.checkPoolable);
        engine::GameObject* object = nullptr;
        if (c.kind == Kind::PooledCopy) {
            object = &poolMgr->Instantiate(ball)->gameObject();
        } else {
            object = world.CreateObject("Thing");
            if (c.kind == Kind::HandPlacedPoolable) object->AddComponent<Poolable>();
            object->AddComponent<engine::SphereCollider>();
        }
        engine::Ref<engine::GameObject> handle(object);
        zone->OnObjectEntered(*object->GetComponent<engine::Collider>());
        Frames(1);
        const std::string name = "checkPoolable " + std::to_string(c.checkPoolable) + " kind " +
                                 std::to_string(static_cast<int>(c.kind));
        // An assertion, because the lines below dereference object, which would dangle if it had
        // been destroyed.
        ASSERT_EQ(static_cast<bool>(handle), c.returned) << name;
        if (c.returned) {
            EXPECT_TRUE(object->GetComponent<Poolable>()->IsReleased()) << name;
            EXPECT_FALSE(object->activeSelf()) << name;
        }
        world.Destroy(&zone->gameObject());
        Frames(1);
    }
}

TEST_F(DeadzoneTest, OnlyTheObjectCarryingTheColliderGoes) {
    Deadzone* zone = MakeZone(true);
    auto* parent = world.CreateObject("Cart");
    auto* wheel = world.CreateObject("Wheel", &parent->transform());
    // The collider sits on the child and neither object has a Poolable, so the zone destroys the
    // wheel and has to leave its parent alone.
    auto* collider = wheel->AddComponent<engine::SphereCollider>();
    engine::Ref<engine::GameObject> cart(parent), lostWheel(wheel);
    zone->OnObjectEntered(*collider);
    Frames(1);
    EXPECT_TRUE(cart);
    EXPECT_FALSE(lostWheel);
}

TEST_F(DeadzoneTest, APooledBallThatFallsInGoesBackToItsPoolAndIsReused) {
    MakeZone(true);
    // The zone is the root object made last, so back() finds it; another root object created in
    // between would be picked up instead.
    auto* zoneCollider = world.activeScene().GetRootGameObjects().back()->GetComponent<engine::Collider>();
    EXPECT_TRUE(zoneCollider->isTrigger());  // made a trigger on creation
    Poolable* copy = poolMgr->Instantiate(ball, {0, 0, 0});
    // The zone spans y = -6 to -4, so a ball of radius 0.5 starting at 0 falls 3.5 before touching
    // it; 120 frames cap the wait.
    for (int i = 0; i < 120 && !copy->IsReleased(); ++i) Frames(1);
    EXPECT_TRUE(copy->IsReleased());
    EXPECT_EQ(poolMgr->Instantiate(ball, {0, 0, 0}), copy);
    // No frame has run since the hand-out, so fall speed left over from the first life would show
    // here.
    EXPECT_EQ(copy->GetComponent<engine::RigidBody>()->velocity().y, 0);
}

TEST_F(DeadzoneTest, PhysicsEventsPassOnTheContactsOfTheirObject) {
    auto* ground = world.CreateObject("Ground");
    ground->SetActive(false);
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    auto* events = ground->AddComponent<PhysicsEvents>();
    ground->SetActive(true);
    auto* sensor = world.CreateObject("Sensor");
    sensor->SetActive(false);
    sensor->transform().SetPosition({0, 3, 0});
    sensor->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* sensorEvents = sensor->AddComponent<PhysicsEvents>();
    sensor->SetActive(true);

    std::vector<std::string> heard;
    events->onCollisionEnter.Add(
        [&](const engine::Collision& c) { heard.push_back("collision:" + c.gameObject->name()); });
    sensorEvents->onTriggerEnter.Add(
        [&](engine::Collider& c) { heard.push_back("enter:" + c.gameObject().name()); });
    sensorEvents->onTriggerExit.Add(
        [&](engine::Collider& c) { heard.push_back("exit:" + c.gameObject().name()); });
    auto* rock = world.CreateObject("Rock");
    rock->transform().SetPosition({0, 5, 0});
    rock->AddComponent<engine::SphereCollider>();
    rock->AddComponent<engine::RigidBody>();
    Frames(120);
    // The rock starts at 5, passes the sensor at 3 and lands on the ground, whose top is at 0.5.
    // The list is compared whole, so a repeated contact fails too.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter:Rock", "exit:Rock", "collision:Rock"}));
}

}  // namespace

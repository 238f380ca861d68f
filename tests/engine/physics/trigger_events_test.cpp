#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "physics_test_support.h"

ENGINE_DEFINE_TYPE(physics_test::ContactLog, "PhysicsTestContactLog") {}

namespace {

using namespace engine;
using physics_test::ContactLog;

class TriggerEvents : public physics_test::PhysicsFixture {};

// A kinematic sphere crossing a thin static trigger (a wall 0.2 thick across its path), moved by
// its transform each frame as a spline follower would move it.
struct Crossing {
    float speed;      // units per second
    float radius;     // of the sphere
    bool expectStay;  // long enough inside to be seen touching at a step's end
};

class TriggerCrossing : public physics_test::PhysicsFixture,
                        public ::testing::WithParamInterface<Crossing> {};

TEST_P(TriggerCrossing, EnterStayExitOnceEachWayThrough) {
    const Crossing row = GetParam();
    auto* gate = Object("Gate", {0, 0, 5});
    Box(gate, {4, 4, 0.2f}, true);
    auto* gateLog = gate->AddComponent<ContactLog>();

    // Started so that, at the fast speeds, no step ends with the sphere inside the trigger.
    float z = 0.17f;
    auto* runner = Object("Runner", {0, 0, z});
    Body(runner, true);
    Sphere(runner, row.radius);
    auto* runnerLog = runner->AddComponent<ContactLog>();

    Step();  // settle: nothing touches yet
    while (z < 10) {
        z += row.speed * kStep;
        runner->transform().SetPosition({0, 0, z});
        Step();
    }
    Step(3);

    std::vector<std::string> expected = {"enter:Runner"};
    if (row.expectStay) expected.push_back("stay:Runner");
    expected.push_back("exit:Runner");
    EXPECT_EQ(gateLog->Collapsed(), expected) << "speed " << row.speed;
    EXPECT_EQ(gateLog->Count("enter:Runner"), 1u);
    EXPECT_EQ(gateLog->Count("exit:Runner"), 1u);
    // The moving side hears of it too.
    EXPECT_EQ(runnerLog->Count("enter:Gate"), 1u);
    EXPECT_EQ(runnerLog->Count("exit:Gate"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TriggerCrossing,
                         ::testing::Values(Crossing{1, 0.5f, true}, Crossing{5, 0.25f, true},
                                           Crossing{20, 0.05f, false},  // 0.3 units of overlap, 0.33 per step
                                           Crossing{60, 0.05f, false}, Crossing{200, 0.01f, false},
                                           Crossing{20, 0.5f, true}));

// Pairs are tracked while no component listens to them every step, so a listener that arrives
// while they touch hears their stays and their exit.
TEST_F(TriggerEvents, AListenerAddedWhileAPairTouchesHearsItsStaysAndExit) {
    auto* zone = Object("Zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    auto* runner = Object("Runner", {0, 0, -0.5f});
    Body(runner, true);
    Sphere(runner, 0.5f);
    Step(3);
    auto* log = zone->AddComponent<ContactLog>();
    runner->transform().SetPosition({0, 0, 0.5f});
    Step(2);
    runner->transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_EQ(log->Collapsed(), (std::vector<std::string>{"stay:Runner", "exit:Runner"}));
}

TEST_F(TriggerEvents, ABodilessColliderMovedByItsTransformIsTrackedToo) {
    auto* pickup = Object("Pickup", {0, 0, 3});
    Sphere(pickup, 0.2f, true);
    auto* log = pickup->AddComponent<ContactLog>();
    auto* runner = Object("Runner");
    Sphere(runner, 0.05f);
    Step();
    for (int i = 1; i <= 20; ++i) {
        runner->transform().SetPosition({0, 0, i * 20 * kStep});
        Step();
    }
    EXPECT_EQ(log->Collapsed(), (std::vector<std::string>{"enter:Runner", "exit:Runner"}));
}

TEST_F(TriggerEvents, TwoStaticCollidersThatNeverMovedAreSilent) {
    auto* track = Object("Track");
    Box(track, {10, 1, 100});
    auto* pickup = Object("Pickup", {0, 0.5f, 3});
    Sphere(pickup, 0.5f, true);
    auto* log = pickup->AddComponent<ContactLog>();
    Step(5);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(TriggerEvents, ATeleportIsNotSweptThroughWhatLiesBetween) {
    auto* gate = Object("Gate", {0, 0, 5});
    Box(gate, {4, 4, 0.2f}, true);
    auto* log = gate->AddComponent<ContactLog>();
    auto* runner = Object("Runner", {0, 0, 9});
    Body(runner, true);
    Sphere(runner, 0.1f);
    Step();
    // Put back at the start: a short jump, so the world is told it is one.
    physics.MarkTeleported(runner->transform());
    runner->transform().SetPosition({0, 0, 1});
    Step();
    // A long jump is taken as a teleport on its own.
    runner->transform().SetPosition({0, 0, 9 + physics.maxSweepDistance});
    Step();
    runner->transform().SetPosition({0, 0, 5 - physics.maxSweepDistance - 1});
    Step();
    EXPECT_TRUE(log->calls.empty());
    // Teleported into the trigger: that is an enter.
    runner->transform().SetPosition({0, 0, 5});
    Step();
    EXPECT_EQ(log->Collapsed(), std::vector<std::string>{"enter:Runner"});
}

TEST_F(TriggerEvents, DeliveredToTheBodyObjectOfAChildCollider) {
    auto* trigger = Object("Trigger", {0, 0, 0});
    Sphere(trigger, 1, true);
    auto* character = Object("Character", {0, 0, -5});
    Body(character, true);
    auto* characterLog = character->AddComponent<ContactLog>();
    auto* part = world.CreateObject("Part", &character->transform());
    Sphere(part, 0.2f);
    auto* partLog = part->AddComponent<ContactLog>();
    // A second part of the same body never triggers against the first.
    auto* pole = world.CreateObject("Pole", &character->transform());
    Sphere(pole, 0.5f, true);
    Step();
    character->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(partLog->Count("enter:Trigger"), 1u);
    EXPECT_EQ(characterLog->Count("enter:Trigger"), 2u);  // from the part and from the pole
    EXPECT_EQ(characterLog->Count("enter:Part"), 0u);
    EXPECT_EQ(characterLog->Count("enter:Pole"), 0u);
}

TEST_F(TriggerEvents, OnlyEnabledComponentsOnActiveObjectsHear) {
    auto* trigger = Object("Trigger");
    Sphere(trigger, 1, true);
    auto* off = trigger->AddComponent<ContactLog>();
    auto* on = trigger->AddComponent<ContactLog>();
    off->SetEnabled(false);
    auto* mover = Object("Mover", {0, 0, -5});
    Sphere(mover, 0.2f);
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(off->calls.empty());
    EXPECT_EQ(on->Count("enter:Mover"), 1u);
}

// Leaving the world while touching: both sides get the exit.
struct Leaving {
    const char* how;
};

class LeavingWhileTouching : public physics_test::PhysicsFixture,
                             public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingWhileTouching, GivesBothSidesTheExit) {
    std::string how = GetParam().how;
    auto* trigger = Object("Trigger");
    auto* triggerCollider = Sphere(trigger, 1, true);
    auto* triggerLog = trigger->AddComponent<ContactLog>();
    auto* mover = Object("Mover", {0, 0, -5});
    auto* moverCollider = Sphere(mover, 0.2f);
    auto* moverLog = mover->AddComponent<ContactLog>();
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step(2);
    ASSERT_EQ(triggerLog->Collapsed(), (std::vector<std::string>{"enter:Mover", "stay:Mover"}));

    if (how == "disable mover collider") moverCollider->SetEnabled(false);
    if (how == "disable trigger collider") triggerCollider->SetEnabled(false);
    if (how == "deactivate mover") mover->SetActive(false);
    if (how == "destroy mover") world.Destroy(mover);
    if (how == "destroy trigger collider") world.Destroy(triggerCollider);
    Step(2);

    EXPECT_EQ(triggerLog->Count("exit:Mover"), 1u) << how;
    EXPECT_EQ(triggerLog->calls.back(), "exit:Mover") << how;
    if (how != "deactivate mover" && how != "destroy mover") {
        EXPECT_EQ(moverLog->Count("exit:Trigger"), 1u) << how;
        EXPECT_EQ(moverLog->calls.back(), "exit:Trigger") << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWhileTouching,
                         ::testing::Values(Leaving{"disable mover collider"},
                                           Leaving{"disable trigger collider"}, Leaving{"deactivate mover"},
                                           Leaving{"destroy mover"}, Leaving{"destroy trigger collider"}));

// A pickup that switches its own trigger off on entry, as pickables do.
class DisableOnEnter : public engine::Component {
    ENGINE_OBJECT(DisableOnEnter, engine::Component)
    std::vector<std::string>* sequence = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        sequence->push_back("pickup enter:" + other.gameObject().name());
        GetComponent<engine::Collider>()->SetEnabled(false);
    }
    void OnTriggerExit(engine::Collider& other) override {
        sequence->push_back("pickup exit:" + other.gameObject().name());
    }
};

class RunnerSide : public engine::Component {
    ENGINE_OBJECT(RunnerSide, engine::Component)
    std::vector<std::string>* sequence = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        sequence->push_back("runner enter:" + other.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        sequence->push_back("runner exit:" + other.gameObject().name());
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(DisableOnEnter, "PhysicsTestDisableOnEnter") {}
ENGINE_DEFINE_TYPE(RunnerSide, "PhysicsTestRunnerSide") {}

namespace {

TEST_F(TriggerEvents, DisablingInsideAnEnterHookKeepsEveryEnterBeforeItsExit) {
    std::vector<std::string> sequence;
    auto* pickup = Object("Pickup");
    Sphere(pickup, 0.5f, true);
    pickup->AddComponent<DisableOnEnter>()->sequence = &sequence;
    auto* runner = Object("Runner", {0, 0, -5});
    Sphere(runner, 0.2f);
    runner->AddComponent<RunnerSide>()->sequence = &sequence;
    Step();
    runner->transform().SetPosition({0, 0, 0});
    Step(3);
    // The pickup's enter and the runner's enter come from one event; the exits follow it.
    EXPECT_EQ(sequence, (std::vector<std::string>{"pickup enter:Runner", "runner enter:Pickup",
                                                  "pickup exit:Runner", "runner exit:Pickup"}));
}

TEST_F(TriggerEvents, ANewColliderPlacedOnAMoverEntersAtOnce) {
    auto* runner = Object("Runner");
    Body(runner, true);
    Sphere(runner, 0.5f);
    Step();
    auto* pickup = Object("Pickup");
    Sphere(pickup, 0.5f, true);
    auto* log = pickup->AddComponent<ContactLog>();
    Step();
    EXPECT_EQ(log->Collapsed(), std::vector<std::string>{"enter:Runner"});
}

}  // namespace

namespace {

TEST_F(TriggerEvents, AFastFallingDynamicBodyIsSeenByAThinTrigger) {
    auto* plate = Object("Plate", {0, 0, 0});
    Box(plate, {4, 0.2f, 4}, true);
    auto* log = plate->AddComponent<ContactLog>();
    // Half a unit per step, started so that no step ends inside the plate.
    auto* ball = Object("Ball", {0, 3.27f, 0});
    Sphere(ball, 0.05f);
    auto* body = Body(ball, false);
    body->SetUseGravity(false);
    body->SetVelocity({0, -30, 0});
    Step(20);
    EXPECT_LT(ball->transform().position().y, -5);
    EXPECT_EQ(log->Collapsed(), (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
}

}  // namespace

namespace {

// A level replaced by a fresh copy of itself: the old one is destroyed at the end of the frame, the
// copy stands on it from the start, and a physics step can fall in between (a button pressed while
// input is read). The two copies must not meet, and the copy still hears what really enters it.
TEST_F(TriggerEvents, AFreshCopyPlacedOnADestroyedOneDoesNotMeetIt) {
    auto* oldLevel = Object("OldLevel");
    auto* oldRope = Object("OldRope", {0, 0, 5});
    oldRope->transform().SetParent(&oldLevel->transform(), true);
    Box(oldRope, {2, 2, 4}, true);
    auto* oldLog = oldRope->AddComponent<ContactLog>();
    auto* runner = Object("Runner", {0, 0, -20});
    Sphere(runner, 0.2f);
    Step();

    world.Destroy(oldLevel);
    auto* newLevel = Object("NewLevel");
    auto* newRope = Object("NewRope", {0, 0, 5});
    newRope->transform().SetParent(&newLevel->transform(), true);
    Box(newRope, {2, 2, 4}, true);
    auto* newLog = newRope->AddComponent<ContactLog>();
    // Placed as a level manager places a level it has just built.
    newLevel->transform().SetPosition({0, 0, 0});
    physics.Simulate(kStep);
    // The old rope goes in the frame below: its log is read before.
    EXPECT_TRUE(oldLog->calls.empty());
    Step();
    EXPECT_TRUE(newLog->calls.empty());

    runner->transform().SetPosition({0, 0, 5});
    Step();
    EXPECT_EQ(newLog->Collapsed(), std::vector<std::string>{"enter:Runner"});
}

}  // namespace

// Trigger pairs are only looked for while the world holds a trigger: making one, unmaking it and
// bringing it back must each be seen at the next step.
TEST_F(TriggerEvents, TheOnlyTriggerOfAWorldStartsAndEndsPairsAsItComesAndGoes) {
    auto* zone = Object("Zone");
    auto* zoneCollider = Box(zone, {4, 4, 4});
    auto* log = zone->AddComponent<ContactLog>();
    auto* runner = Object("Runner", {0, 0, 0.5f});
    Body(runner, true);
    Sphere(runner, 0.5f);
    Step(3);
    EXPECT_TRUE(log->calls.empty());  // two solids: no trigger pair, and no dynamic body to collide
    zoneCollider->SetTrigger(true);
    Step(2);
    zoneCollider->SetTrigger(false);
    Step(2);
    zoneCollider->SetTrigger(true);
    Step();
    zoneCollider->SetEnabled(false);
    Step(2);
    zoneCollider->SetEnabled(true);
    Step();
    std::vector<std::string> changes;
    for (const std::string& call : log->calls)
        if (call != "stay:Runner") changes.push_back(call);
    EXPECT_EQ(changes, (std::vector<std::string>{"enter:Runner", "exit:Runner", "enter:Runner", "exit:Runner",
                                                 "enter:Runner"}));
}

/*
 * Tests a state machine laid out as an object tree, with the machine on a root object and its
 * states on children. The fixture keeps the root inactive while the states are added, a test then
 * hangs its transitions on them, and Create() adds the machine and activates the root, so the
 * machine starts up with everything in place. States, their events and recording transitions
 * append to one shared journal, and the tests compare its entries to pin down the order of
 * effects.
 */
#include "framework/state/state_machine.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"
#include "framework/support/recording.h"

using namespace Quorvix::Framework;
using testing_support::Journal;

namespace {

// A state that records its enable/disable hooks.
class RecordingState : public State {
    ENGINE_OBJECT(RecordingState, State)
    std::string tag;
    void OnEnable() override { Journal().push_back(tag + ".enabled"); }
    void OnDisable() override { Journal().push_back(tag + ".disabled"); }
};

class RecordingTransition : public StateTransition {
    ENGINE_OBJECT(RecordingTransition, StateTransition)
    void Execute() override { Journal().push_back("transition"); }
};

}  // namespace

ENGINE_DEFINE_TYPE(RecordingState, "TestRecordingState") {
    type.Field("tag", &RecordingState::tag);
}
ENGINE_DEFINE_TYPE(RecordingTransition, "TestRecordingTransition") {}

namespace {

// A machine with states A and B under it; transitions are added per test before creation.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is one static list for the whole process, so entries of an earlier test
        // would otherwise still be in it.
        Journal().clear();
        root = world.CreateObject("Machine");
        // Keeps the tree inactive until Create(), which leaves each test time to add transitions.
        root->SetActive(false);
        a = AddState("A");
        b = AddState("B");
    }
    RecordingState* AddState(const std::string& tag) {
        auto* go = world.CreateObject(tag, &root->transform());
        auto* s = go->AddComponent<RecordingState>();
        s->tag = tag;
        // The tag is captured by value, but Current() runs when the event is raised, so the entry
        // shows which state the machine reports at that moment.
        s->onEnter.Add([this, tag] { Journal().push_back(tag + ".onEnter current=" + Current()); });
        s->onExit.Add([this, tag] { Journal().push_back(tag + ".onExit current=" + Current()); });
        return s;
    }
    // The transition sits on the object of the state being left, or on an inactive child of it,
    // and names only its target. The source is therefore given by where it is placed.
    void Transition(State* from, State* to, bool recording = false, bool onInactiveChild = false) {
        engine::GameObject* holder = &from->gameObject();
        if (onInactiveChild) {
            holder = world.CreateObject("T", &from->transform());
            holder->SetActive(false);
        }
        StateTransition* t =
            recording ? holder->AddComponent<RecordingTransition>() : holder->AddComponent<StateTransition>();
        t->targetState.Reset(to);
    }
    void Create() {
        machine = root->AddComponent<StateMachine>();
        root->SetActive(true);
        // Drops whatever activation recorded, so a test's journal begins with its first move.
        Journal().clear();
    }
    // Gives "none" both before Create(), when there is no machine yet, and while the machine has
    // no current state.
    std::string Current() const {
        auto* s = machine ? engine::Cast<RecordingState>(machine->CurrentState()) : nullptr;
        return s ? s->tag : "none";
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    RecordingState* a = nullptr;
    RecordingState* b = nullptr;
    StateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, CreationCollectsEveryStateAndDisablesThem) {
    Create();
    ASSERT_EQ(machine->AllStates().size(), 2u);
    EXPECT_EQ(machine->AllStates()[0].get(), a);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(machine->CurrentState(), nullptr);
}

TEST_F(StateMachineTest, FirstMoveNeedsNoTransitionAndRaisesOnlyOnEnter) {
    Create();
    EXPECT_TRUE(machine->ChangeState(a));
    // There is no state to leave, so no exit entry appears, and the state is already enabled when
    // onEnter is raised.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.enabled", "A.onEnter current=A"}));
}

TEST_F(StateMachineTest, OrderOfEffectsOfAMove) {
    Transition(a, b, true);
    Create();
    machine->ChangeState(a);
    Journal().clear();
    EXPECT_TRUE(machine->ChangeState(b));
    // The old state is disabled and raises onExit while it still counts as current. The transition
    // runs next, between the two states, and only then is the new state enabled and announced as
    // current.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.disabled", "A.onExit current=A", "transition",
                                                   "B.enabled", "B.onEnter current=B"}));
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());
}

TEST_F(StateMachineTest, MovesOnlyAlongTransitions) {
    Transition(a, b);
    Create();
    machine->ChangeState(a);
    EXPECT_TRUE(machine->ChangeState(b));
    Journal().clear();
    EXPECT_FALSE(machine->ChangeState(a));  // no B -> A
    EXPECT_FALSE(machine->ChangeState(b));  // no B -> B
    // A refused move must have no side effects: no hook runs, no event is raised and both states
    // keep their enabled flags.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_FALSE(a->IsEnabled());
}

TEST_F(StateMachineTest, AMoveToTheCurrentStateNeedsASelfTransition) {
    Transition(a, a);
    Create();
    machine->ChangeState(a);
    Journal().clear();
    EXPECT_TRUE(machine->ChangeState(a));
    // A self transition goes through the full exit and entry, so the state is switched off and on
    // again. The plain transition used here records nothing itself.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.disabled", "A.onExit current=A", "A.enabled",
                                                   "A.onEnter current=A"}));
    EXPECT_TRUE(a->IsEnabled());
}

TEST_F(StateMachineTest, ATransitionOnAnInactiveChildCounts) {
    Transition(a, b, false, true);
    Create();
    machine->ChangeState(a);
    EXPECT_TRUE(machine->ChangeState(b));
}

TEST_F(StateMachineTest, AMoveToNoStateIsRefusedAndReported) {
    Create();
    machine->ChangeState(a);
    Journal().clear();
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    EXPECT_FALSE(machine->ChangeState(nullptr));
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Assert),
              (std::vector<std::string>{"Can't transition to a null state."}));
    EXPECT_EQ(machine->CurrentState(), a);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(StateMachineTest, AHandlerThatSwitchesRunsANestedMoveFirst) {
    Transition(a, b);
    Transition(b, a);
    Create();
    // Entering B raises this handler, which moves on to A along B -> A before the outer call
    // returns. The outer ChangeState(b) still returns true although A is current by then, so a
    // caller can't take true to mean that its target is the current state.
    b->onEnter.Add([this] { machine->ChangeState(a); });
    machine->ChangeState(a);
    EXPECT_TRUE(machine->ChangeState(b));
    EXPECT_EQ(machine->CurrentState(), a);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());
}

TEST_F(StateMachineTest, StartStateIsEnteredOnTheFirstFrame) {
    machine = root->AddComponent<StateMachine>();
    machine->startState.Reset(b);
    root->SetActive(true);
    // Activation alone doesn't enter the start state; that waits for the first frame.
    EXPECT_EQ(machine->CurrentState(), nullptr);
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_TRUE(b->IsEnabled());
}

TEST(StateMachineEmpty, AMachineWithoutStatesIsReported) {
    engine::World world;
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    // The new object is active, so the machine is created inside AddComponent. The capture must
    // already exist to receive the message.
    world.CreateObject("Empty")->AddComponent<StateMachine>();
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Assert),
              (std::vector<std::string>{"A state machine needs at least one state."}));
}

}  // namespace

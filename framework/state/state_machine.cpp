/*
 * Moves a machine between the states on and below its object. OnCreate gathers and disables them,
 * and OnFirstFrame enters the start state. ChangeState leaves the old state, runs the transition,
 * then records and enters the new one.
 */
#include "framework/state/state_machine.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(StateMachine, "StateMachine") {
    type.Field("startState", &StateMachine::startState);
}

void StateMachine::OnCreate() {
    allStates.clear();
    for (auto* s : gameObject().GetComponentsInChildren<State>(true)) allStates.emplace_back(s);
    Debug::Assert(!allStates.empty(), "A state machine needs at least one state.", this);
    for (const auto& s : allStates)
        if (s.get() != currentState.get()) s->SetEnabled(false);
}

void StateMachine::OnFirstFrame() {
    // A state entered before the first frame takes precedence over startState.
    if (startState && !currentState) ChangeState(startState.get());
}

bool StateMachine::ChangeState(State* newState) {
    Debug::Assert(newState != nullptr, "Can't transition to a null state.", this);
    if (!newState) return false;
    // Held as a handle: a handler of onExit may destroy the old state.
    engine::Ref<State> oldState = currentState;
    if (oldState) {
        StateTransition* transition = oldState->GetTransitionTo(newState);
        // Refused before anything has changed; even a move to the current state itself needs a
        // transition.
        if (!transition) return false;
        engine::Ref<StateTransition> transitionRef(transition);
        oldState->OnExit();
        if (transitionRef) transitionRef->Execute();
    }
    engine::Ref<State> entered(newState);
    // Recorded before OnEnter, so its handlers already see the new state as current.
    currentState = entered;
    if (entered) entered->OnEnter();
    return true;
}

}  // namespace Quorvix::Framework

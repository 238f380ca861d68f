/*
 * Keeps a state's enabled flag in step with entering and leaving, and looks up the way to another
 * state among the transitions gathered on creation.
 */
#include "framework/state/state.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(StateTransition, "StateTransition") {
    type.Field("targetState", &StateTransition::targetState);
}
ENGINE_DEFINE_TYPE(State, "State") {}

State* StateTransition::TargetState() const {
    return targetState.get();
}

void State::OnCreate() {
    transitions.clear();
    for (auto* t : gameObject().GetComponentsInChildren<StateTransition>(true)) transitions.emplace_back(t);
}

void State::OnEnter() {
    SetEnabled(true);
    onEnter.Raise();
}

void State::OnExit() {
    SetEnabled(false);
    onExit.Raise();
}

StateTransition* State::GetTransitionTo(const State* targetState) const {
    // Without this check, null would match a transition whose own target is empty.
    if (!targetState) return nullptr;
    // Handles of transitions destroyed since creation are empty and skipped.
    for (const auto& t : transitions)
        if (t && t->targetState.get() == targetState) return t.get();
    return nullptr;
}

}  // namespace Quorvix::Framework

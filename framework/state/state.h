// One state of a StateMachine: enabled only while it is the current state.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "framework/state/state_transition.h"

namespace Quorvix::Framework {

class State : public engine::Component {
    ENGINE_OBJECT(State, engine::Component)

    // Enables this state, then raises onEnter. Called by the machine only.
    virtual void OnEnter();
    // Disables this state, then raises onExit. Called by the machine only.
    virtual void OnExit();
    // The first transition whose target is `targetState`, or null.
    StateTransition* GetTransitionTo(const State* targetState) const;
    const std::vector<engine::Ref<StateTransition>>& Transitions() const { return transitions; }

    engine::Event<> onEnter;
    engine::Event<> onExit;

protected:
    // Collects the transitions on this object and its descendants, inactive ones included.
    // Subclasses that override it call it first.
    void OnCreate() override;

    std::vector<engine::Ref<StateTransition>> transitions;
};

}  // namespace Quorvix::Framework

// A state machine built from scene components.
//
// The states are the State components on the machine's object and its descendants; a move is
// allowed only along a StateTransition placed on (or below) the state it leaves. A state is
// enabled only while it is current.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "framework/state/state.h"

namespace Quorvix::Framework {

class StateMachine : public engine::Component {
    ENGINE_OBJECT(StateMachine, engine::Component)

    // True when the machine is now in `newState`; false when the move was refused (no state given,
    // or no transition from the current state to it), in which case nothing changes.
    bool ChangeState(State* newState);

    State* CurrentState() const { return currentState.get(); }
    const std::vector<engine::Ref<State>>& AllStates() const { return allStates; }

    // The state entered when the machine starts.
    engine::Ref<State> startState;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<State> currentState;
    std::vector<engine::Ref<State>> allStates;
};

}  // namespace Quorvix::Framework

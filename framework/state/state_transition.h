// An allowed move from the state it is placed on (or below) to `targetState`.
#pragma once

#include "engine/core/component.h"

namespace Quorvix::Framework {

class State;

class StateTransition : public engine::Component {
    ENGINE_OBJECT(StateTransition, engine::Component)

    State* TargetState() const;
    // The transition's own effect, run during a move after the old state has been left and
    // before the new one is entered. Empty here.
    virtual void Execute() {}

    // The state this transition leads to.
    engine::Ref<State> targetState;
};

}  // namespace Quorvix::Framework

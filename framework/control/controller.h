// The base of every controller: the component through which input reaches the game.
//
// A controller connected to an input source forwards every triggered action to its handler
// "On" + the action's name (see ActionHandlers); actions without a handler are dropped.
#pragma once

#include "engine/core/component.h"

namespace Quorvix::Framework {

class Controller : public engine::Component {
    ENGINE_OBJECT(Controller, engine::Component)

protected:
    Controller() = default;
    // Records the concrete class for the handler lookup.
    void OnCreate() override;

    // The concrete class of this controller, recorded on creation.
    const engine::TypeInfo* thisType = nullptr;
};

}  // namespace Quorvix::Framework

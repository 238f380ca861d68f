// The base of every controller: the component through which input reaches the game.
//
// A controller connected to an input source (an engine::InputActionSource in its code-events
// mode) forwards every triggered action to the handler named "On" followed by the action's name,
// taking exactly one action callback context, public or not, that its class (or a base) lists in
// ActionHandlers. Actions without such a handler are dropped. The lookup is made for every action.
//
// Subscriptions start on creation (when inputSource is set in scene data) or when InputSource is
// written, and end when it is written again or the controller is destroyed.
#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_action_source.h"

namespace Quorvix::Framework {

class Controller : public engine::Component {
    ENGINE_OBJECT(Controller, engine::Component)

    engine::InputActionSource* InputSource() const { return inputSource.get(); }
    // Leaves the current source, if any, and subscribes to the new one, if any.
    void SetInputSource(engine::InputActionSource* source);
    // Reports an input source that raises no code events (nothing would be forwarded).
    void Validate(engine::ValidationReport& report) const override;

    // The input source this controller reacts to, or none.
    engine::Ref<engine::InputActionSource> inputSource;

protected:
    Controller();
    // Records the concrete class, then subscribes to inputSource if it is set.
    void OnCreate() override;

    virtual void OnControlsChanged(engine::InputActionSource& /*source*/) {}
    virtual void OnDeviceLost(engine::InputActionSource& /*source*/) {}
    virtual void OnDeviceRegained(engine::InputActionSource& /*source*/) {}
    // After inputSource has been edited: puts the source in the mode that raises code events.
    virtual void OnInputSourceChanged();

    // The concrete class of this controller, recorded on creation; handlers are looked up on it.
    const engine::TypeInfo* thisType = nullptr;
    // The handler signature looked for: exactly one action callback context.
    const std::vector<std::type_index> methodParameterTypes;
    // The one-slot argument holder reused for every forwarded call.
    void* parameters[1] = {nullptr};

private:
    void Subscribe(engine::InputActionSource& source);
    void Unsubscribe(engine::InputActionSource& source);
    void ForwardInput(const engine::ActionCallbackContext& callbackContext);
};

}  // namespace Quorvix::Framework

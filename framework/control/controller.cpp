/*
 * Listens to an input source's four events and passes each triggered action to a handler looked up
 * by name on the concrete class. The subscriptions follow inputSource, so code that swaps the
 * source goes through SetInputSource.
 */
#include "framework/control/controller.h"

#include "engine/core/type_builder.h"
#include "framework/control/action_handlers.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(Controller, "Controller") {
    type.Field("inputSource", &Controller::inputSource);
}

// Add strips const and references from parameter types, so a handler taking the context by const
// reference matches this signature too.
Controller::Controller() : methodParameterTypes{std::type_index(typeid(engine::ActionCallbackContext))} {}

void Controller::OnCreate() {
    // GetType is virtual and would still name Controller inside the constructor, so it is read
    // here.
    thisType = &GetType();
    if (inputSource) Subscribe(*inputSource);
}

void Controller::SetInputSource(engine::InputActionSource* source) {
    // Must come before the reset, while inputSource still points to the old source.
    if (inputSource) Unsubscribe(*inputSource);
    inputSource.Reset(source);
    if (inputSource) Subscribe(*inputSource);
}

void Controller::Subscribe(engine::InputActionSource& source) {
    source.onActionTriggered.Add(this, &Controller::ForwardInput);
    source.onControlsChanged.Add(this, &Controller::OnControlsChanged);
    source.onDeviceLost.Add(this, &Controller::OnDeviceLost);
    source.onDeviceRegained.Add(this, &Controller::OnDeviceRegained);
}

// Mirrors Subscribe pair by pair; one left out would keep the old source calling this controller.
void Controller::Unsubscribe(engine::InputActionSource& source) {
    source.onActionTriggered.Remove(this, &Controller::ForwardInput);
    source.onControlsChanged.Remove(this, &Controller::OnControlsChanged);
    source.onDeviceLost.Remove(this, &Controller::OnDeviceLost);
    source.onDeviceRegained.Remove(this, &Controller::OnDeviceRegained);
}

void Controller::ForwardInput(const engine::ActionCallbackContext& callbackContext) {
    const engine::TypeInfo& type = thisType ? *thisType : GetType();
    const ActionHandlers::Entry* handler =
        ActionHandlers::Find(type, "On" + callbackContext.actionName(), methodParameterTypes);
    if (!handler) return;
    // The slot is a plain void pointer, hence the cast. The invoker reads it before the handler's
    // body runs, so a nested forward may reuse it.
    parameters[0] = const_cast<engine::ActionCallbackContext*>(&callbackContext);
    handler->invoke(*this, parameters);
    parameters[0] = nullptr;
}

void Controller::OnInputSourceChanged() {
    if (inputSource) inputSource->SetNotificationMode(engine::ActionNotifications::CodeEvents);
}

void Controller::Validate(engine::ValidationReport& report) const {
    if (inputSource && inputSource->notificationMode() != engine::ActionNotifications::CodeEvents)
        report.Problem(*this, "the input source raises no code events; set its notifications to CodeEvents");
}

}  // namespace Quorvix::Framework

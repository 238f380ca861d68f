// A component that turns pointer and key input into named actions with a phase and a value.
//
// Each action lists bindings (see input_binding.h). Buttons (keys, pointer press, taps) are
// Performed when pressed and Canceled when released; a tap is Performed in the frame it finishes.
// Values (pointer position or delta) are Started when the pointer goes down, Performed each
// frame they change while it is held, and Canceled when it is released. An action is back to
// Waiting, silently, in the frame after it was Canceled.
//
// In the CodeEvents mode the component raises onActionTriggered for every phase change, with a
// context that names the action; onControlsChanged when the device driving its actions changes
// (pointer to keyboard and back) or its bindings are changed in code; onDeviceLost and
// onDeviceRegained when a device its bindings use goes away or comes back. In PollOnly it raises
// nothing and the actions are read with FindAction. Actions are evaluated in phase 1 (input), so
// they are current before any OnUpdate of the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/codec.h"
#include "engine/input/input_binding.h"

namespace engine {

class Input;
class InputActionSource;

enum class ActionPhase { Waiting, Started, Performed, Canceled };
enum class ActionNotifications { CodeEvents, PollOnly };

// One action as configured in settings.
struct InputActionSettings {
    ENGINE_RECORD(InputActionSettings)
    std::string name;
    std::vector<std::string> bindings;
};

// One action's current state.
struct InputAction {
    std::string name;
    std::vector<InputBinding> bindings;
    ActionPhase phase = ActionPhase::Waiting;
    // Buttons: 1 while pressed (a tap: its tap count), 0 otherwise; values: the pointer value.
    Vec2 value{0, 0};
    // The device that last drove it: "pointer" or "keyboard" (empty before any).
    std::string device;
    bool isButton = true;
    // Set while the Performed phase comes from a tap rather than a held control.
    bool fromImpulse = false;
};

// What a listener of onActionTriggered receives; valid during the call.
class ActionCallbackContext {
public:
    ActionCallbackContext(InputActionSource& source, const InputAction& action, double time)
        : source_(source), action_(action), phase_(action.phase), value_(action.value), time_(time) {}

    const InputAction& action() const { return action_; }
    const std::string& actionName() const { return action_.name; }
    ActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == ActionPhase::Started; }
    bool performed() const { return phase_ == ActionPhase::Performed; }
    bool canceled() const { return phase_ == ActionPhase::Canceled; }
    float ReadValue() const { return value_.x; }
    Vec2 ReadVector2() const { return value_; }
    // Unscaled time of the frame that raised it.
    double time() const { return time_; }
    InputActionSource& source() const { return source_; }

private:
    InputActionSource& source_;
    const InputAction& action_;
    ActionPhase phase_;
    Vec2 value_;
    double time_;
};

class InputActionSource : public Component {
    ENGINE_OBJECT(InputActionSource, Component)

    Event<const ActionCallbackContext&> onActionTriggered;
    Event<InputActionSource&> onControlsChanged;
    Event<InputActionSource&> onDeviceLost;
    Event<InputActionSource&> onDeviceRegained;

    // The action of that name, or null.
    const InputAction* FindAction(std::string_view name) const;
    const std::vector<InputAction>& Actions() const { return state_; }
    // Replaces (or adds) an action's bindings; raises onControlsChanged.
    void SetBindings(const std::string& actionName, std::vector<std::string> bindings);
    ActionNotifications notificationMode() const { return notifications; }
    void SetNotificationMode(ActionNotifications mode) { notifications = mode; }
    // The device that drove the most recent action ("pointer", "keyboard"), or empty.
    const std::string& currentDevice() const { return currentDevice_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Validate(ValidationReport& report) const override;

    // Settings.
    std::vector<InputActionSettings> actions;
    ActionNotifications notifications = ActionNotifications::CodeEvents;

private:
    friend class Input;
    // Updates every action from this frame's input and raises what changed.
    void Evaluate(Input& input);
    void EvaluateButton(Input& input, InputAction& action);
    void EvaluateValue(Input& input, InputAction& action);
    void Trigger(InputAction& action, ActionPhase phase, Vec2 value, const std::string& device);
    void RebuildActions();
    void HandleDeviceLost(const std::string& device);
    void HandleDeviceRegained(const std::string& device);
    bool UsesDevice(const std::string& device) const;
    bool Notifying() const { return notifications == ActionNotifications::CodeEvents; }

    std::vector<InputAction> state_;
    std::string currentDevice_;
    Input* registeredWith_ = nullptr;
    ListenerId lostListener_ = 0;
    ListenerId regainedListener_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ActionNotifications, {{engine::ActionNotifications::CodeEvents, "CodeEvents"},
                                                {engine::ActionNotifications::PollOnly, "PollOnly"}});

/*
 * Turns the pointer, tap and key state of Input into named actions with phases and tells listeners
 * when they change. The actions list is the configuration; RebuildActions parses it into state_,
 * the live copy that evaluation reads and updates. While enabled, the source is registered with
 * Input, which calls Evaluate at the end of ReadInput; that picks the button or value path, and
 * Started, Performed and Canceled go out through Trigger. Listeners may call back into this
 * object, so state is written before an event is raised and checked again after it.
 */
#include "engine/input/input_action_source.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

ENGINE_DEFINE_TYPE(InputActionSettings, "InputActionSettings") {
    type.Field("name", &InputActionSettings::name);
    type.Field("bindings", &InputActionSettings::bindings);
}

ENGINE_DEFINE_TYPE(InputActionSource, "InputActionSource") {
    type.Field("actions", &InputActionSource::actions);
    type.Field("notifications", &InputActionSource::notifications);
}

const InputAction* InputActionSource::FindAction(std::string_view name) const {
    for (const InputAction& a : state_)
        if (a.name == name) return &a;
    return nullptr;
}

// Replaces the bindings of the first entry with this name, or adds an entry. The settings change
// first because RebuildActions reads them; listeners hear of it last, when state_ already matches.
void InputActionSource::SetBindings(const std::string& actionName, std::vector<std::string> bindings) {
    bool found = false;
    for (InputActionSettings& a : actions)
        if (a.name == actionName) {
            a.bindings = bindings;
            found = true;
            break;
        }
    if (!found) actions.push_back({actionName, std::move(bindings)});
    RebuildActions();
    if (Notifying()) onControlsChanged.Raise(*this);
}

void InputActionSource::OnCreate() {
    RebuildActions();
}

void InputActionSource::RebuildActions() {
    std::vector<InputAction> previous = std::move(state_);
    state_.clear();
    for (const InputActionSettings& settings : actions) {
        // FindAction sees only the actions built so far, so of two entries with one name the first
        // wins.
        if (settings.name.empty() || FindAction(settings.name)) {
            log::Warning("InputActionSource on '" + gameObject().name() + "': action \"" + settings.name +
                         "\" is " + (settings.name.empty() ? "unnamed" : "listed twice") + " and is skipped");
            continue;
        }
        InputAction action;
        action.name = settings.name;
        for (const std::string& text : settings.bindings) {
            std::string error;
            auto binding = ParseInputBinding(text, error);
            if (!binding) {
                log::Warning("InputActionSource on '" + gameObject().name() + "', action \"" + settings.name +
                             "\": " + error);
                continue;
            }
            // An action is a button or a value; bindings of the other kind are left out.
            if (!action.bindings.empty() && binding->IsButton() != action.isButton) {
                log::Warning("InputActionSource on '" + gameObject().name() + "', action \"" + settings.name +
                             "\": \"" + text + "\" mixes buttons and values and is skipped");
                continue;
            }
            // The first binding that parses fixes the kind; with a key first, a pointer position
            // listed after it is left out.
            if (action.bindings.empty()) action.isButton = binding->IsButton();
            action.bindings.push_back(*binding);
        }
        // An action whose bindings are unchanged in kind keeps its phase across a rebuild.
        for (const InputAction& old : previous)
            if (old.name == action.name && old.isButton == action.isButton) {
                // Without this, rebinding during a held press could look like a new press and
                // raise Performed again.
                action.phase = old.phase;
                action.value = old.value;
                action.device = old.device;
                action.fromImpulse = old.fromImpulse;
            }
        state_.push_back(std::move(action));
    }
}

void InputActionSource::OnEnable() {
    Input* input = world().Get<Input>();
    if (!input) {
        log::Warning("InputActionSource on '" + gameObject().name() +
                     "': the world has no input subsystem, so its actions never trigger");
        return;
    }
    // Kept so that OnDisable detaches from this same Input; it stays null when there was none.
    registeredWith_ = input;
    input->RegisterActionSource(this);
    lostListener_ = input->deviceLost.Add(this, [this](const std::string& d) { HandleDeviceLost(d); });
    regainedListener_ =
        input->deviceRegained.Add(this, [this](const std::string& d) { HandleDeviceRegained(d); });
}

void InputActionSource::OnDisable() {
    if (registeredWith_) {
        registeredWith_->UnregisterActionSource(this);
        registeredWith_->deviceLost.Remove(lostListener_);
        registeredWith_->deviceRegained.Remove(regainedListener_);
        registeredWith_ = nullptr;
    }
    // A disabled source holds nothing; it starts from rest when enabled again.
    for (InputAction& a : state_) {
        // Set directly and not through Trigger, so listeners get no Canceled for an action that
        // was running.
        a.phase = ActionPhase::Waiting;
        a.value = Vec2(0);
        a.fromImpulse = false;
    }
}

// Reports the settings that RebuildActions would skip, using the same parser and the same rule
// that the first valid binding fixes the kind.
void InputActionSource::Validate(ValidationReport& report) const {
    std::vector<std::string> seen;
    for (const InputActionSettings& settings : actions) {
        if (settings.name.empty()) report.Problem(*this, "an action has no name");
        for (const std::string& name : seen)
            if (name == settings.name && !name.empty())
                report.Problem(*this, "action \"" + name + "\" is listed twice");
        seen.push_back(settings.name);
        std::optional<bool> isButton;
        for (const std::string& text : settings.bindings) {
            std::string error;
            auto binding = ParseInputBinding(text, error);
            if (!binding) {
                report.Problem(*this, "action \"" + settings.name + "\": " + error);
                continue;
            }
            if (isButton && *isButton != binding->IsButton())
                report.Problem(*this,
                               "action \"" + settings.name + "\": \"" + text + "\" mixes buttons and values");
            if (!isButton) isButton = binding->IsButton();
        }
    }
}

// --- Evaluation -----------------------------------------------------------------------------

void InputActionSource::Evaluate(Input& input) {
    // Goes by index and not by iterator because a listener may call SetBindings, which replaces
    // state_; after that the reference action must not be used.
    for (size_t i = 0; i < state_.size(); ++i) {
        InputAction& action = state_[i];
        if (action.phase == ActionPhase::Canceled) {
            action.phase = ActionPhase::Waiting;
            action.value = Vec2(0);
        }
        if (action.isButton)
            EvaluateButton(input, action);
        else
            EvaluateValue(input, action);
        // A listener may have disabled or destroyed this source.
        if (!IsActiveAndEnabled() || i >= state_.size()) return;
    }
}

// A button is down while at least one binding on a present device is held, so pressing a second
// bound key before letting go of the first raises nothing.
void InputActionSource::EvaluateButton(Input& input, InputAction& action) {
    PointerState pointer = input.pointer();
    bool down = false;
    std::string downDevice;
    const Touch* tap = nullptr;
    for (const InputBinding& b : action.bindings) {
        if (input.IsDeviceLost(b.Device())) continue;
        bool held = false;
        switch (b.control) {
            case InputBinding::Control::Key:
                held = input.GetKey(b.key);
                break;
            case InputBinding::Control::PointerPress:
                held = pointer.held;
                break;
            case InputBinding::Control::PointerTap:
                if (const Touch* t = input.primaryTouch(); t && t->isTap && !input.PointerCapturedByUI())
                    tap = t;
                break;
            default:
                break;
        }
        if (held && !down) {
            down = true;
            downDevice = b.Device();
        }
    }
    // A tap has no release: Performed in frame 10 becomes Waiting in frame 11 without a Canceled.
    // This has to come before the tests below, which would otherwise take the missing press for a
    // release.
    if (action.phase == ActionPhase::Performed && action.fromImpulse) {
        action.phase = ActionPhase::Waiting;
        action.fromImpulse = false;
        action.value = Vec2(0);
    }
    if (down && action.phase != ActionPhase::Performed) {
        action.fromImpulse = false;
        Trigger(action, ActionPhase::Performed, Vec2(1, 0), downDevice);
    } else if (!down && action.phase == ActionPhase::Performed) {
        Trigger(action, ActionPhase::Canceled, Vec2(0), action.device);
    } else if (!down && tap && action.phase == ActionPhase::Waiting) {
        // Reached only from Waiting, so an action bound to both press and tap raises Canceled on
        // release and no extra Performed. A double tap carries the value (2, 0).
        action.fromImpulse = true;
        Trigger(action, ActionPhase::Performed, Vec2(static_cast<float>(tap->tapCount), 0), "pointer");
    }
}

// The first binding alone decides between position and delta. pointer() hides a press held by the
// UI, so such a press starts no action, and one claimed midway cancels it.
void InputActionSource::EvaluateValue(Input& input, InputAction& action) {
    PointerState pointer = input.pointer();
    bool active = pointer.held && !input.IsDeviceLost("pointer");
    bool position =
        action.bindings.empty() || action.bindings.front().control == InputBinding::Control::PointerPosition;
    Vec2 value = position ? pointer.position : pointer.delta;
    if (pointer.wentDown && !position) value = Vec2(0);  // the press itself is not a movement
    bool running = action.phase == ActionPhase::Started || action.phase == ActionPhase::Performed;
    if (action.bindings.empty()) return;
    if (active && !running) {
        Trigger(action, ActionPhase::Started, value, "pointer");
    } else if (active && running) {
        // A position is reported when it differs from the last one raised, a delta whenever it is
        // not zero. A drag by (3, 0) followed by a still frame raises Performed once.
        bool changed = position ? value != action.value : value != Vec2(0);
        if (changed) Trigger(action, ActionPhase::Performed, value, "pointer");
    } else if (!active && running) {
        Trigger(action, ActionPhase::Canceled, Vec2(0), "pointer");
    }
}

void InputActionSource::Trigger(InputAction& action, ActionPhase phase, Vec2 value,
                                const std::string& device) {
    action.phase = phase;
    action.value = value;
    action.device = device;
    // Copies, so that listeners that change the bindings cannot pull the action from under us.
    InputAction snapshot = action;
    // The first device used is stored without an event; a key press after pointer use raises
    // onControlsChanged. Canceled is left out, as it ends an action and does not show a switch to
    // another device.
    bool deviceChanged = phase != ActionPhase::Canceled && device != currentDevice_;
    if (deviceChanged) {
        bool hadDevice = !currentDevice_.empty();
        currentDevice_ = device;
        if (hadDevice && Notifying()) onControlsChanged.Raise(*this);
    }
    // Tested here because an onControlsChanged listener may have just disabled the source.
    if (Notifying() && IsActiveAndEnabled())
        onActionTriggered.Raise(ActionCallbackContext(*this, snapshot, time().unscaledTime));
}

// --- Devices --------------------------------------------------------------------------------

bool InputActionSource::UsesDevice(const std::string& device) const {
    for (const InputAction& a : state_)
        for (const InputBinding& b : a.bindings)
            if (device == b.Device()) return true;
    return false;
}

// Cancels only actions driven by the lost device. ReadInput raises this before it runs the
// sources, so a button also held by a key on a present keyboard is performed again in the same
// frame.
void InputActionSource::HandleDeviceLost(const std::string& device) {
    if (!IsActiveAndEnabled() || !UsesDevice(device)) return;
    for (size_t i = 0; i < state_.size(); ++i) {
        InputAction& a = state_[i];
        bool running = a.phase == ActionPhase::Started || a.phase == ActionPhase::Performed;
        if (running && a.device == device) Trigger(a, ActionPhase::Canceled, Vec2(0), device);
        if (!IsActiveAndEnabled()) return;
    }
    if (Notifying()) onDeviceLost.Raise(*this);
}

void InputActionSource::HandleDeviceRegained(const std::string& device) {
    if (!IsActiveAndEnabled() || !UsesDevice(device)) return;
    if (Notifying()) onDeviceRegained.Raise(*this);
}

}  // namespace engine

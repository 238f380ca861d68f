/*
 * Turns one binding text into an InputBinding: keys are matched by prefix, pointer controls by
 * exact, case-sensitive text. Failure returns nullopt with the text quoted in `error`; success
 * leaves `error` untouched.
 */
#include "engine/input/input_binding.h"

#include "engine/input/input.h"

namespace engine {

std::optional<InputBinding> ParseInputBinding(std::string_view text, std::string& error) {
    InputBinding b;
    // A bare "key/" fails the size test and ends up as an unknown binding, while "key/a" has 5
    // characters and passes "a" to KeyName.
    if (text.starts_with("key/") && text.size() > 4) {
        b.control = InputBinding::Control::Key;
        b.key = Input::KeyName(text.substr(4));
        return b;
    }
    if (text == "pointer/press")
        b.control = InputBinding::Control::PointerPress;
    else if (text == "pointer/tap")
        b.control = InputBinding::Control::PointerTap;
    else if (text == "pointer/position")
        b.control = InputBinding::Control::PointerPosition;
    else if (text == "pointer/delta")
        b.control = InputBinding::Control::PointerDelta;
    else {
        error = "unknown binding \"" + std::string(text) +
                "\" (expected key/NAME, pointer/press, pointer/tap, pointer/position or pointer/delta)";
        return std::nullopt;
    }
    return b;
}

}  // namespace engine

// What a named action listens to, written as a short text in settings:
//
//   "key/NAME"          a key, by its lower-case name ("key/space", "key/escape", "key/a")
//   "pointer/press"     the primary pointer's button (a press the UI claimed does not count)
//   "pointer/tap"       a finished tap of the primary pointer; the value is its tap count
//   "pointer/position"  the primary pointer's position while it is held, in pixels
//   "pointer/delta"     the primary pointer's movement since the last frame while it is held
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct InputBinding {
    enum class Control { Key, PointerPress, PointerTap, PointerPosition, PointerDelta };

    Control control = Control::Key;
    std::string key;  // Control::Key only

    // Buttons are on or off; the others carry a two-dimensional value.
    bool IsButton() const {
        return control == Control::Key || control == Control::PointerPress || control == Control::PointerTap;
    }
    // "keyboard" or "pointer".
    const char* Device() const { return control == Control::Key ? "keyboard" : "pointer"; }
};

// Reads a binding text; on failure `error` says what is wrong.
std::optional<InputBinding> ParseInputBinding(std::string_view text, std::string& error);

}  // namespace engine

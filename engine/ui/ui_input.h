// Delivers the primary pointer to UI widgets, once per frame in the input phase.
//
// Rules:
// - A press is taken by the topmost interactable button or slider under it (canvases with a
//   higher sorting order first, then what is drawn last). A graphic with `raycastTarget` drawn over
//   a widget hides it, unless the graphic belongs to that widget (its object or a descendant).
//   A press no widget takes belongs to the game.
// - A button clicks when the press that it took is released inside it while it is still
//   interactable. A press that began outside and is released inside is no click; a
//   non-interactable button never clicks and never takes a press.
// - While a press is taken (from its frame to its release frame, included), PointerCaptured() is
//   true, and the game must not treat that press as its own.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"

namespace engine {

class World;
class Button;
class Slider;
class Component;
class Input;

// The primary pointer as the UI sees it this frame, in screen pixels from the bottom left.
struct PointerSample {
    bool pressedThisFrame = false;
    bool held = false;
    bool releasedThisFrame = false;
    Vec2 position{0, 0};
};

class UiInput : public Subsystem {
public:
    explicit UiInput(World& world) : world_(world) {}

    // Where ReadInput gets the pointer from (the input subsystem); without one, only Process runs.
    void SetPointerSource(std::function<PointerSample()> source) { source_ = std::move(source); }
    // Reads the pointer from the input subsystem and claims there the presses widgets take, so
    // that the game-facing pointer does not report them.
    void UseInput(Input& input);

    void ReadInput() override;
    // Handles one frame's pointer; called by ReadInput, or directly by tests and tools.
    void Process(const PointerSample& pointer);

    // True while a press that a widget took is going on (see the rules above).
    bool PointerCaptured() const { return captured_; }
    // The interactable widget (button or slider) at a screen point, or null.
    Component* WidgetAt(const Vec2& screen) const;

    // Raised when a press is taken (true) and when the captured press ends (false).
    Event<bool> captureChanged;

private:
    void SetCaptured(bool captured);

    World& world_;
    std::function<PointerSample()> source_;
    Ref<Button> pressedButton_;
    Ref<Slider> draggedSlider_;
    bool captured_ = false;
    bool releaseSeen_ = false;
};

}  // namespace engine

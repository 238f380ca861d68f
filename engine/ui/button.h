// A clickable UI widget. A click is a press that lands inside the button followed by its release
// inside the button, while the button is interactable (UiInput decides this). While it is
// interactable, a press on it belongs to the UI and not to the game.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/scene_event.h"

namespace engine {

class Graphic;
class RectTransform;

class Button : public Component {
    ENGINE_OBJECT(Button, Component)

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    // Raises the click (code listeners, then the scene-wired ones), as a real click would.
    void Click();
    // Called by UiInput while a press that began on this button is held (true) or has ended.
    void SetPressed(bool pressed);
    bool IsPressed() const { return pressed_; }
    RectTransform* rectTransform() const;

    Event<> onClick;

    bool interactable = true;
    SceneEvent onClickEvent;
    // The graphic tinted to show the button's state (the Graphic on the same object when empty).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace engine

/*
 * Shows a button's state as a tint on its target graphic, and raises its click to code listeners
 * first and scene-wired ones second. Changes made through SetInteractable and SetPressed end in
 * ApplyTint, which derives the colour from `interactable` and `pressed_`.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(Button, "Button") {
    type.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClickEvent)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    type.Method("Click", &Button::Click).Method("SetInteractable", &Button::SetInteractable);
}

RectTransform* Button::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
    ApplyTint();
}

void Button::OnDisable() {
    SetPressed(false);
}

void Button::SetInteractable(bool value) {
    interactable = value;
    // Drops a held press, so turning the button back on shows the normal colour until
    // SetPressed(true) is called again.
    if (!value) pressed_ = false;
    ApplyTint();
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed && interactable;
    ApplyTint();
}

void Button::Click() {
    onClick.Raise();
    onClickEvent.Invoke();
}

void Button::ApplyTint() {
    // Disabled wins over pressed. The tint multiplies the graphic's own colour, which stays
    // unchanged.
    if (Graphic* g = targetGraphic.get())
        g->SetTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine

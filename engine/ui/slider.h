// A UI slider: a value between `minValue` and `maxValue` shown by a fill rectangle (and an
// optional handle) that covers the slider from its left edge to the value. Dragging on an
// interactable slider sets the value from the pointer (see UiInput).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

class Slider : public Component {
    ENGINE_OBJECT(Slider, Component)

    float GetValue() const { return value; }
    // Clamps to the range (and rounds with `wholeNumbers`); raises onValueChanged on a change.
    void SetValue(float v);
    // Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    RectTransform* rectTransform() const;
    // Sets the value from a pointer at a world point (the x across the slider's rectangle).
    void SetFromWorldPoint(const Vec2& point);

    Event<float> onValueChanged;

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    // Stretched from the left of its parent to the value (its anchors are set here).
    Ref<RectTransform> fillRect;
    // Anchored at the value.
    Ref<RectTransform> handleRect;

protected:
    void OnCreate() override;

private:
    float Constrain(float v) const;
    void UpdateVisuals();
};

}  // namespace engine

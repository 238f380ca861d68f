/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Pointer
 * positions, normalized values and new bounds are all turned into a plain value and sent through
 * SetValue, which constrains it, refreshes the visuals and raises the event only when the stored
 * value differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(Slider, "Slider") {
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    type.Method("SetValue", &Slider::SetValue);
}

RectTransform* Slider::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void Slider::OnCreate() {
    value = Constrain(value);
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    // std::clamp would let a NaN through, so non-finite input becomes minValue first; an infinity
    // lands there too, not on the nearer bound.
    if (!std::isfinite(v)) v = minValue;
    // std::clamp needs lo <= hi, so a reversed range is put in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Raise(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range too: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 =
    // 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

void Slider::SetFromWorldPoint(const Vec2& point) {
    RectTransform* r = rectTransform();
    if (!r || !interactable) return;
    Vec3 local = transform().InverseTransformPoint({point.x, point.y, transform().position().z});
    Rect box = r->rect();
    if (box.size.x <= 0) return;
    // With box.min.x -50 and a width of 200, a local x of 0 gives 0.25; points beyond either edge
    // are clamped to that end.
    SetNormalizedValue((local.x - box.min.x) / box.size.x);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get())
        fill->SetAnchors({0, fill->anchorMin.y}, {n, fill->anchorMax.y});
    if (RectTransform* handle = handleRect.get())
        handle->SetAnchors({n, handle->anchorMin.y}, {n, handle->anchorMax.y});
}

}  // namespace engine

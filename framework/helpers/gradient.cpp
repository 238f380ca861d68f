/*
 * Turns a position along a gradient into a colour. Evaluate first brings the position into range,
 * then passes it to Sample twice, once per key list, so colour and opacity keys may differ in
 * number and times.
 */
#include "framework/helpers/gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(GradientColorKey, "GradientColorKey") {
    type.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
}
ENGINE_DEFINE_TYPE(GradientAlphaKey, "GradientAlphaKey") {
    type.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
}
ENGINE_DEFINE_TYPE(Gradient, "Gradient") {
    type.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
}

namespace {

// Blends the values of keys sorted by time at `t`; `blend(a, b, k)` mixes two key values.
template <class Key, class Value, class Get, class Blend>
Value Sample(std::vector<Key> keys, float t, Value fallback, Get get, Blend blend) {
    if (keys.empty()) return fallback;
    // Sorts a by-value copy, so the gradient's own lists keep their order; equal times stay in
    // list order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two keys at 0.5 make a hard step: t = 0.5 gives the first, anything later starts from
        // the second.
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Times 0.2 and 0.6 with t = 0.3 give k = 0.1 / 0.4 = 0.25.
            float k = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return blend(get(keys[i - 1]), get(keys[i]), k);
        }
    }
    return get(keys.back());
}

}  // namespace

engine::Color Gradient::Evaluate(float time) const {
    // Clamping does not remove NaN, which would fail each comparison in Sample and fall through to
    // the last key.
    float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
    engine::Color rgb = Sample(
        colorKeys, t, engine::Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](const engine::Color& a, const engine::Color& b, float k) { return engine::Color::Lerp(a, b, k); });
    float alpha = Sample(
        alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float k) { return a + (b - a) * k; });
    // The alpha of the colour keys is dropped here.
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace Quorvix::Framework

/*
 * Holds the easing curves as plain functions and finds one by its enumeration value. Within a
 * family the Out form is the In form mirrored in time and value, and the InOut form runs an In
 * shape up to t = 0.5 and an Out shape after it. The curves expect t in 0..1 and do not check it:
 * past 1, InCirc would take the root of a negative number. Evaluate clamps t first; code that
 * calls a curve through EaseFunctionOf must do so itself.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves: about 10% past the target.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Linear(float t) {
    return t;
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
// The factor 2 makes the halves meet: both give 0.5 at t = 0.5. Higher powers need 2^(power - 1)
// for this, hence 4, 8 and 16 in the cubic, quart and quint forms.
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    return 1 - std::pow(1 - t, 3.0f);
}
float InOutCubic(float t) {
    return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    return 1 - std::pow(1 - t, 4.0f);
}
float InOutQuart(float t) {
    return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
}

float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    return 1 - std::pow(1 - t, 5.0f);
}
float InOutQuint(float t) {
    return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1) / 2;
}

// The exponential curves are pinned at their ends, where 2^(-10) would leave a visible step.
float InExpo(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
// Only the end needs pinning: at t = 0 the power is 1 and the result exactly 0.
float OutExpo(float t) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                    : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
}

float OutBounce(float t) {
    // n is d squared, so the first parabola reaches 1 at t = 1 / d. The later arcs are the same
    // parabola shifted and lifted to meet at 1 again: the second is 0.5 / d wide to each side,
    // giving 0.25 + 0.75.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

float InBack(float t) {
    // Negative until t = kBack / (kBack + 1), about 0.63; at t = 0.5 it is about -0.088.
    return t * t * ((kBack + 1) * t - kBack);
}
float OutBack(float t) {
    float u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
float InOutBack(float t) {
    if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
    float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c = 2 * kPi / 4.5f;
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                    : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
}

// Rushes past the target, then settles on it with a few shrinking swings.
float Spring(float t) {
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

// Four and a half swings about the start whose size shrinks linearly to nothing.
float Shake(float t) {
    return (1 - t) * std::sin(9 * kPi * t);
}

// A quick jolt towards the target that springs back and dies out; the (1 - t) factor makes it
// end exactly at rest.
float Punch(float t) {
    // One swing lasts 0.3 of the pass. At t = 0.075 the sine peaks and the result is about 0.925 *
    // 0.595 = 0.55.
    return (1 - t) * std::pow(2.0f, -10 * t) * std::sin(2 * kPi * t / 0.3f);
}

// Indexed by the enumeration's value: keep the order of `Ease`.
constexpr std::array<EaseFunction, kEaseCount> kCurves = {
    Linear,                               //
    InQuad,    OutQuad,    InOutQuad,     //
    InCubic,   OutCubic,   InOutCubic,    //
    InQuart,   OutQuart,   InOutQuart,    //
    InQuint,   OutQuint,   InOutQuint,    //
    InSine,    OutSine,    InOutSine,     //
    InExpo,    OutExpo,    InOutExpo,     //
    InCirc,    OutCirc,    InOutCirc,     //
    InBounce,  OutBounce,  InOutBounce,   //
    InBack,    OutBack,    InOutBack,     //
    InElastic, OutElastic, InOutElastic,  //
    Spring,    Shake,      Punch,         //
};

}  // namespace

EaseFunction EaseFunctionOf(Ease ease) {
    int index = static_cast<int>(ease);
    // A value outside the enumeration falls back to Linear, in step with the name EaseName gives
    // it.
    if (index < 0 || index >= kEaseCount) return Linear;
    return kCurves[static_cast<size_t>(index)];
}

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) t = 0;  // NaN as well
    if (t > 1) t = 1;
    return EaseFunctionOf(ease)(t);
}

std::string_view EaseName(Ease ease) {
    for (const auto& [value, name] : EnumNames<Ease>::Values())
        if (value == ease) return name;
    return "linear";
}

}  // namespace engine

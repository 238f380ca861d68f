// Easing curves: pure functions that shape one pass of a tween.
//
// Each curve maps the pass's time fraction t (0..1) to a progress value. Every curve gives 0 at
// t = 0. All give 1 at t = 1 except Shake and Punch, which oscillate about the start value and
// come back to it (0 at t = 1). Back, Elastic and Spring overshoot 1 on the way.
#pragma once

#include <string_view>

#include "engine/data/codec.h"

namespace engine {

// The numbers are the curve's code in data files (names are accepted as well and preferred).
enum class Ease {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Shake,
    Punch,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

using EaseFunction = float (*)(float t);

// The curve's function; t outside 0..1 is clamped.
EaseFunction EaseFunctionOf(Ease ease);
// Progress of `ease` at time fraction t (clamped to 0..1).
float Evaluate(Ease ease, float t);
// The curve's name in data files ("linear", "easeOutSine", "spring", ...).
std::string_view EaseName(Ease ease);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, {{engine::Ease::Linear, "linear"},
                                 {engine::Ease::InQuad, "easeInQuad"},
                                 {engine::Ease::OutQuad, "easeOutQuad"},
                                 {engine::Ease::InOutQuad, "easeInOutQuad"},
                                 {engine::Ease::InCubic, "easeInCubic"},
                                 {engine::Ease::OutCubic, "easeOutCubic"},
                                 {engine::Ease::InOutCubic, "easeInOutCubic"},
                                 {engine::Ease::InQuart, "easeInQuart"},
                                 {engine::Ease::OutQuart, "easeOutQuart"},
                                 {engine::Ease::InOutQuart, "easeInOutQuart"},
                                 {engine::Ease::InQuint, "easeInQuint"},
                                 {engine::Ease::OutQuint, "easeOutQuint"},
                                 {engine::Ease::InOutQuint, "easeInOutQuint"},
                                 {engine::Ease::InSine, "easeInSine"},
                                 {engine::Ease::OutSine, "easeOutSine"},
                                 {engine::Ease::InOutSine, "easeInOutSine"},
                                 {engine::Ease::InExpo, "easeInExpo"},
                                 {engine::Ease::OutExpo, "easeOutExpo"},
                                 {engine::Ease::InOutExpo, "easeInOutExpo"},
                                 {engine::Ease::InCirc, "easeInCirc"},
                                 {engine::Ease::OutCirc, "easeOutCirc"},
                                 {engine::Ease::InOutCirc, "easeInOutCirc"},
                                 {engine::Ease::InBounce, "easeInBounce"},
                                 {engine::Ease::OutBounce, "easeOutBounce"},
                                 {engine::Ease::InOutBounce, "easeInOutBounce"},
                                 {engine::Ease::InBack, "easeInBack"},
                                 {engine::Ease::OutBack, "easeOutBack"},
                                 {engine::Ease::InOutBack, "easeInOutBack"},
                                 {engine::Ease::InElastic, "easeInElastic"},
                                 {engine::Ease::OutElastic, "easeOutElastic"},
                                 {engine::Ease::InOutElastic, "easeInOutElastic"},
                                 {engine::Ease::Spring, "spring"},
                                 {engine::Ease::Shake, "shake"},
                                 {engine::Ease::Punch, "punch"}});

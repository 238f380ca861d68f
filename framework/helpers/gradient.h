// A colour gradient: colour keys and opacity keys along 0..1, blended linearly between keys.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/data/codec.h"

namespace Quorvix::Framework {

struct GradientColorKey {
    ENGINE_RECORD(GradientColorKey)
    engine::Color color = engine::Color::White();
    float time = 0;
};

struct GradientAlphaKey {
    ENGINE_RECORD(GradientAlphaKey)
    float alpha = 1;
    float time = 0;
};

struct Gradient {
    ENGINE_RECORD(Gradient)

    // The colour at `time` (clamped to 0..1). Before the first key the first key holds, after the
    // last the last; with no colour keys the colour is white, with no opacity keys opaque.
    engine::Color Evaluate(float time) const;

    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

}  // namespace Quorvix::Framework

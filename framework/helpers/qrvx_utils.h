// Colour helpers: colours along a gradient or a list, and random colours from the shared generator.
#pragma once

#include <array>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/random.h"
#include "framework/helpers/extension_methods.h"
#include "framework/helpers/gradient.h"

class QRVXUtils {
public:
    QRVXUtils() = delete;

    static engine::Color GetColorAlongGradient(const Quorvix::Framework::Gradient& gradient, float ratio);
    // The entry (count - 1) * ratio, rounded half to even, with ratio clamped to 0..1. An empty
    // list is reported and gives white.
    static engine::Color GetColorAlongList(const std::vector<engine::Color>& list, float ratio);
    template <size_t N>
    static engine::Color GetColorAlongArray(const std::array<engine::Color, N>& array, float ratio) {
        return GetColorAlongList(std::vector<engine::Color>(array.begin(), array.end()), ratio);
    }

    // `baseColor` with each flagged channel replaced by a value drawn from 0 to 1, drawn in the
    // order red, green, blue, alpha.
    static engine::Color ColorModular(const engine::Color& baseColor, engine::Random& generator,
                                      bool randomRed = true, bool randomGreen = false,
                                      bool randomBlue = false, bool randomAlpha = false);
    template <size_t N>
    static engine::Color RandomColorOnArray(const std::array<engine::Color, N>& array,
                                            engine::Random& generator) {
        return Quorvix::Framework::ExtensionMethods::Random(array, generator);
    }
    static engine::Color RandomColorOnList(const std::vector<engine::Color>& list,
                                           engine::Random& generator) {
        return Quorvix::Framework::ExtensionMethods::Random(list, generator);
    }
    static engine::Color RandomColorWithAlpha1(engine::Random& generator);
    static engine::Color RandomColorWithRandomAlpha(engine::Random& generator);
};

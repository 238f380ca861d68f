// A colour of four single-precision channels, nominally 0..1.
#pragma once

#include <cmath>

namespace engine {

// Holds a plain colour value whose arithmetic works on all four channels alike and never clamps,
// so sums and scaled results may leave 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }

    // Compares channels exactly, without a tolerance, so a computed colour can differ from a
    // constant by rounding alone.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Alpha is scaled too, which Lerp relies on to blend opacity: White to Clear at t = 0.25 gives
    // 0.75 in every channel.
    friend constexpr Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }

    // Linear blend from a (t = 0) to b (t = 1); t is not clamped.
    static constexpr Color Lerp(const Color& a, const Color& b, float t) { return a * (1 - t) + b * t; }
};

}  // namespace engine

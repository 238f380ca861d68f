// The one shared uniform random generator of a World, seedable for repeatable runs.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 12345) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // A value from min to max, both included (the bounds may come in either order).
    float Range(float min, float max) {
        if (max < min) std::swap(min, max);
        // The distribution's rounding can land one step past max: clamp so both ends hold.
        float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(engine_);
        return v > max ? max : v;
    }
    // A whole number from min (included) to max (excluded); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // A value from 0 to 1, both included.
    float Value() { return Range(0.0f, 1.0f); }

    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine

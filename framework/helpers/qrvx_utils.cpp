#include "framework/helpers/qrvx_utils.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "framework/debug/debug.h"

engine::Color QRVXUtils::GetColorAlongGradient(const Quorvix::Framework::Gradient& gradient, float ratio) {
    return gradient.Evaluate(ratio);
}

engine::Color QRVXUtils::GetColorAlongList(const std::vector<engine::Color>& list, float ratio) {
    Quorvix::Debug::Assert(!list.empty(), "The colour list must not be empty");
    if (list.empty()) return engine::Color::White();
    float t = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    // In 32-bit floats, as the rule is stated: the product's float rounding decides the halfway
    // cases (5 * 0.1f is exactly 0.5f, which goes to 0; in double it lies just above 0.5).
    const float position = static_cast<float>(list.size() - 1) * t;
    // Halfway values go to the even neighbour (2.5 gives 2, 3.5 gives 4).
    int previousMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    auto index = static_cast<size_t>(std::nearbyintf(position));
    std::fesetround(previousMode);
    return list[std::min(index, list.size() - 1)];
}

engine::Color QRVXUtils::ColorModular(const engine::Color& baseColor, engine::Random& generator,
                                      bool randomRed, bool randomGreen, bool randomBlue, bool randomAlpha) {
    engine::Color c = baseColor;
    if (randomRed) c.r = generator.Value();
    if (randomGreen) c.g = generator.Value();
    if (randomBlue) c.b = generator.Value();
    if (randomAlpha) c.a = generator.Value();
    return c;
}

engine::Color QRVXUtils::RandomColorWithAlpha1(engine::Random& generator) {
    float r = generator.Value();
    float g = generator.Value();
    float b = generator.Value();
    return {r, g, b, 1};
}

engine::Color QRVXUtils::RandomColorWithRandomAlpha(engine::Random& generator) {
    float r = generator.Value();
    float g = generator.Value();
    float b = generator.Value();
    float a = generator.Value();
    return {r, g, b, a};
}

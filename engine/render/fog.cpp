/*
 * Gives the fog amount at a distance and keeps the component listed with Graphics while it is
 * enabled.
 */
#include "engine/render/fog.h"

#include <algorithm>

#include "engine/core/type_builder.h"
#include "engine/core/validation_ranges.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"

namespace engine {

ENGINE_DEFINE_TYPE(Fog, "Fog") {
    type.Field("color", &Fog::color)
        .Field("startDistance", &Fog::startDistance)
        .Field("endDistance", &Fog::endDistance);
}

float Fog::AmountAt(float distance) const {
    if (distance <= startDistance) return 0;
    // Catches an empty or reversed span before the division. With start 40 and end 200, distance
    // 120 gives 80 / 160 = 0.5.
    if (endDistance <= startDistance) return 1;
    return std::clamp((distance - startDistance) / (endDistance - startDistance), 0.0f, 1.0f);
}

void Fog::OnEnable() {
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void Fog::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

void Fog::Validate(ValidationReport& report) const {
    CheckRange(report, *this, "startDistance", startDistance, 0, 1e6);
    // The lower bound is the current start, so moving the start can put the end out of range.
    CheckRange(report, *this, "endDistance", endDistance, startDistance, 1e6);
}

}  // namespace engine

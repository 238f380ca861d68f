/*
 * Measures and checks the list of splines that make up a level's track. The gameflow manager
 * divides by the total length to get the progression, so Validate reports lists that give no
 * usable total.
 */
#include "game/level/runner_level.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/spline/spline_path.h"

ENGINE_DEFINE_TYPE(RunnerLevel, "RunnerLevel") {
    type.Field("trackSplines", &RunnerLevel::trackSplines);
}

float RunnerLevel::TotalSplineLength() const {
    // Summed in double and narrowed once at the end, so that rounding to float does not build up
    // with each spline.
    double total = 0;
    for (const auto& spline : trackSplines)
        if (auto* path = spline.get()) total += path->LengthBetween(0, 1);
    return static_cast<float>(total);
}

bool RunnerLevel::IsTrackSplinesValid() const {
    if (trackSplines.empty()) return false;
    for (const auto& spline : trackSplines)
        if (!spline) return false;
    return true;
}

void RunnerLevel::Validate(engine::ValidationReport& report) const {
    Level::Validate(report);
    // The length is measured only when no entry is empty. Written as !(length > 0), the test is
    // also true for NaN, unlike length <= 0.
    if (!IsTrackSplinesValid())
        report.Problem(*this, "trackSplines must list at least one spline and no empty entry");
    else if (const float length = TotalSplineLength(); !(length > 0) || !std::isfinite(length))
        report.Problem(*this, "the track splines add up to length 0: the level has no way to progress");
}

// A level of the runner game: a Level with the chain of track splines the character walks along,
// entry 0 first.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "modules/level/level.h"

namespace engine {
class SplinePath;
}

class RunnerLevel : public Quorvix::Modules::Level {
    ENGINE_OBJECT(RunnerLevel, Quorvix::Modules::Level)

    const std::vector<engine::Ref<engine::SplinePath>>& TrackSplines() const { return trackSplines; }
    // The sum of the track splines' full lengths in world units, an empty entry counting 0;
    // measured again on every read.
    float TotalSplineLength() const;
    // False without splines; otherwise true exactly when no entry is empty.
    bool IsTrackSplinesValid() const;

    void Validate(engine::ValidationReport& report) const override;

    // The tracks in the order the character follows them.
    std::vector<engine::Ref<engine::SplinePath>> trackSplines;
};

// The score thresholds of a level, on its root object next to Level: an ascending list, read by the
// ranking bar (one marker per threshold).
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace Quorvix::Modules {

class LevelRanking : public engine::Component {
    ENGINE_OBJECT(LevelRanking, engine::Component)

    const std::vector<float>& RankingValues() const { return rankingValues; }
    // The first and the last threshold; 0 when there are none.
    float MinValue() const { return rankingValues.empty() ? 0.f : rankingValues.front(); }
    float MaxValue() const { return rankingValues.empty() ? 0.f : rankingValues.back(); }

    // Where `value` lies between 0 (not MinValue) and MaxValue, clamped to 0..1; 0 when MaxValue is 0.
    float GetRatioFromValue(float value) const;
    // The first index whose threshold is above `score`; the number of thresholds when none is.
    int GetRankIndexFromScore(float score) const;
    // True when no threshold is smaller than the one before it (equal neighbours pass).
    bool CheckRankValues() const;

    // Reports thresholds that are not in ascending order.
    void Validate(engine::ValidationReport& report) const override;

    // Expected in ascending order.
    std::vector<float> rankingValues;
};

}  // namespace Quorvix::Modules

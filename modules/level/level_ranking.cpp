/*
 * Turns a score into a bar ratio or a rank by comparing it with the level's thresholds. The
 * results depend on ascending order, which only Validate checks.
 */
#include "modules/level/level_ranking.h"

#include <algorithm>

#include "engine/core/type_builder.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelRanking, "LevelRanking") {
    type.Field("rankingValues", &LevelRanking::rankingValues);
}

float LevelRanking::GetRatioFromValue(float value) const {
    const float max = MaxValue();
    if (max == 0) return 0;
    return std::clamp(value / max, 0.f, 1.f);
}

// A score equal to a threshold has passed it: with 10, 20, 30, a score of 20 gives 2 and 30 gives
// 3.
int LevelRanking::GetRankIndexFromScore(float score) const {
    for (size_t i = 0; i < rankingValues.size(); ++i)
        if (score < rankingValues[i]) return static_cast<int>(i);
    return static_cast<int>(rankingValues.size());
}

bool LevelRanking::CheckRankValues() const {
    return std::is_sorted(rankingValues.begin(), rankingValues.end());
}

void LevelRanking::Validate(engine::ValidationReport& report) const {
    if (!CheckRankValues()) report.Problem(*this, "rankingValues must be in ascending order");
}

}  // namespace Quorvix::Modules

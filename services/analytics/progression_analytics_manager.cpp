/*
 * Sends level starts, completions and failures to the game-analytics SDK as progression events and
 * mirrors each in the debug log. One flag, levelStarted, is set by a start and cleared by a
 * completion or failure; the assertions compare it with the order of calls. Scores pass through
 * RoundScore on the way to the SDK, while the log keeps the unrounded text.
 */
#include "services/analytics/progression_analytics_manager.h"

#include <cmath>
#include <limits>

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(ProgressionAnalyticsManager, "ProgressionAnalyticsManager") {}

sdk::ProgressionSdk& ProgressionAnalyticsManager::Sdk() {
    if (!sdk_) sdk_ = std::make_unique<sdk::ProgressionSdk>(world());
    return *sdk_;
}

int ProgressionAnalyticsManager::RoundScore(float score) {
    // A NaN fails every comparison below, so it would reach the final cast, where converting it to
    // int is undefined.
    if (std::isnan(score)) return 0;
    // Banker's rounding, independent of the floating-point environment's rounding mode.
    double value = score;
    // 2.5 gives floor 2 and diff 0.5, and 2 is even, so the result is 2; 3.5 gives 4. For -2.5 the
    // floor is -3, which is odd, so the result is -2.
    double floor = std::floor(value);
    double diff = value - floor;
    double rounded = diff > 0.5   ? floor + 1
                     : diff < 0.5 ? floor
                                  : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined. Infinities end here too.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

void ProgressionAnalyticsManager::OnLevelLoaded(const Level* /*level*/) {
    Debug::Assert(!levelStarted,
                  "A new level has been loaded but the previous one hasn't been failed/completed.", this);
}

void ProgressionAnalyticsManager::OnLevelStarted(const Level* level) {
    Debug::Assert(!levelStarted, "Can't start a level that was not either failed or completed first.", this);
    levelStarted = true;
    std::string p = ProgressionName(level);
    Sdk().AddProgressionEvent(sdk::ProgressionStatus::Start, p);
    Debug::Log("Start " + p + ".", this);
}

void ProgressionAnalyticsManager::OnLevelCompleted(const Level* level, float score) {
    Debug::Assert(levelStarted, "Can't complete a level that has never started.", this);
    levelStarted = false;
    std::string p = ProgressionName(level);
    Sdk().AddProgressionEvent(sdk::ProgressionStatus::Complete, p, RoundScore(score));
    Debug::Log("Complete " + p + "; Score = " + ScoreText(score) + ".", this);
}

void ProgressionAnalyticsManager::OnLevelFailed(const Level* level, float score) {
    Debug::Assert(levelStarted, "Can't fail a level that has never started.", this);
    levelStarted = false;
    std::string p = ProgressionName(level);
    Sdk().AddProgressionEvent(sdk::ProgressionStatus::Fail, p, RoundScore(score));
    Debug::Log("Fail " + p + "; Score = " + ScoreText(score) + ".", this);
}

}  // namespace Quorvix::Analytics

// The game-analytics back-end: a start progression event for every level start, and a complete
// or fail event with the score rounded to the nearest integer (halves to even). Out-of-order calls
// are reported by assertions and still sent.
#pragma once

#include <memory>

#include "sdk/analytics/progression_sdk.h"
#include "services/analytics/analytics_manager.h"

namespace Quorvix::Analytics {

class ProgressionAnalyticsManager : public AnalyticsManager {
    ENGINE_OBJECT(ProgressionAnalyticsManager, AnalyticsManager)

    void OnPrivacyDataAvailable(const Privacy::UserPrivacyData*) override { Sdk().Initialize(); }
    void OnPostPrivacyDataAvailable() override {}
    void OnLevelLoaded(const Level* level) override;
    void OnLevelStarted(const Level* level) override;
    void OnLevelCompleted(const Level* level, float score) override;
    void OnLevelFailed(const Level* level, float score) override;

    bool LevelStarted() const { return levelStarted; }
    // Nearest integer, halves to even; clamped to the int range, 0 for a NaN.
    static int RoundScore(float score);
    sdk::ProgressionSdk& Sdk();

private:
    static std::string ProgressionName(const Level* level) {
        return "Level_" + std::to_string(GetLevelIndex(level));
    }

    bool levelStarted = false;
    std::unique_ptr<sdk::ProgressionSdk> sdk_;
};

}  // namespace Quorvix::Analytics

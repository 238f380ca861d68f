// The social app-events back-end: starts the social SDK (and reports the app activated), and
// reports completed levels as "fb_mobile_level_achieved" with "fb_level" (the level name) and
// "fb_score" (the score as text). A failed start is logged and tried again on the next resume.
#pragma once

#include <memory>

#include "sdk/analytics/social_sdk.h"
#include "services/analytics/analytics_manager.h"

namespace Quorvix::Analytics {

class SocialEventsManager : public AnalyticsManager {
    ENGINE_OBJECT(SocialEventsManager, AnalyticsManager)

    void OnPrivacyDataAvailable(const Privacy::UserPrivacyData*) override {}
    void OnPostPrivacyDataAvailable() override { Initialize(); }
    void OnLevelLoaded(const Level*) override {}
    void OnLevelStarted(const Level*) override {}
    void OnLevelCompleted(const Level* level, float score) override;
    void OnLevelFailed(const Level*, float) override {}

    bool IsInitializing() const { return initializing; }
    sdk::SocialSdk& Sdk();

protected:
    void OnApplicationPause(bool paused) override;

private:
    void Initialize();
    void OnInitComplete();

    bool initializing = false;
    std::unique_ptr<sdk::SocialSdk> sdk_;
};

}  // namespace Quorvix::Analytics

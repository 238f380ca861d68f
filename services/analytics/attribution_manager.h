// The install-attribution back-end: reports completed levels as "af_level_achieved" with
// "af_level" (the level index) and "af_score" (the score as text).
#pragma once

#include <memory>

#include "sdk/analytics/attribution_sdk.h"
#include "services/analytics/analytics_manager.h"
#include "services/third_party/third_party_sdk.h"

namespace Quorvix::Analytics {

class AttributionManager : public AnalyticsManager, public sdk::ConversionReceiver {
    ENGINE_OBJECT(AttributionManager, AnalyticsManager)

    void OnPrivacyDataAvailable(const Privacy::UserPrivacyData* userPrivacyStatus) override;
    void OnPostPrivacyDataAvailable() override {}
    void OnLevelLoaded(const Level*) override {}
    void OnLevelStarted(const Level*) override {}
    void OnLevelCompleted(const Level* level, float score) override;
    void OnLevelFailed(const Level*, float) override {}

    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;

    // The SDK this back-end calls (made on first use).
    sdk::AttributionSdk& Sdk();

    // Must be set; without it the SDK starts with empty settings and the problem is reported.
    std::shared_ptr<ThirdParty::AttributionSDK> settings;

protected:
    void Validate(engine::ValidationReport& report) const override;

private:
    std::unique_ptr<sdk::AttributionSdk> sdk_;
};

}  // namespace Quorvix::Analytics

/*
 * Connects the game to the install-attribution SDK in both directions. Privacy data starts the SDK
 * with the keys from the settings asset, after which completed levels go out as events. This
 * object is also the receiver of the SDK's conversion and app-open callbacks, which are logged
 * through the SDK itself.
 */
#include "services/analytics/attribution_manager.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(AttributionManager, "AttributionManager") {
    type.Field("settings", &AttributionManager::settings);
}

sdk::AttributionSdk& AttributionManager::Sdk() {
    if (!sdk_) sdk_ = std::make_unique<sdk::AttributionSdk>(world());
    return *sdk_;
}

// The order matters: debug mode is set first, then InitSdk hands over the keys and this object as
// receiver, and StartSdk comes last. A missing asset is logged but does not stop the start.
void AttributionManager::OnPrivacyDataAvailable(const Privacy::UserPrivacyData* /*userPrivacyStatus*/) {
    if (!settings)
        Debug::LogError("The attribution settings asset is not set; its SDK starts without keys.", this);
    const std::string none;
    Sdk().SetDebugMode(settings && settings->IsDebug());
    Sdk().InitSdk(settings ? settings->AppDevKey() : none, settings ? settings->ITunesAppId() : none, this);
    Sdk().StartSdk();
}

void AttributionManager::OnLevelCompleted(const Level* level, float score) {
    // Both values travel as text: level 3 with a score of 12.5 sends "3" and "12.5", and a null
    // level sends "0".
    Sdk().SendEvent("af_level_achieved",
                    {{"af_level", std::to_string(GetLevelIndex(level))}, {"af_score", ScoreText(score)}});
}

void AttributionManager::OnConversionDataSuccess(const std::string& conversionData) {
    Sdk().AFLog("didReceiveConversionData", conversionData);
    (void)sdk::AttributionSdk::CallbackStringToDictionary(conversionData);
}

void AttributionManager::OnConversionDataFail(const std::string& error) {
    Sdk().AFLog("didReceiveConversionDataWithError", error);
}

void AttributionManager::OnAppOpenAttribution(const std::string& attributionData) {
    Sdk().AFLog("onAppOpenAttribution", attributionData);
    (void)sdk::AttributionSdk::CallbackStringToDictionary(attributionData);
}

void AttributionManager::OnAppOpenAttributionFailure(const std::string& error) {
    Sdk().AFLog("onAppOpenAttributionFailure", error);
}

void AttributionManager::Validate(engine::ValidationReport& report) const {
    if (!settings) report.Problem(*this, "settings: the AttributionSDK asset must be set");
}

}  // namespace Quorvix::Analytics

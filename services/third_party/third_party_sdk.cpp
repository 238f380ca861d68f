/*
 * Registers the descriptor types with the names under which their fields are stored. Each block
 * lists what its own class declares, so the name common to the SDK descriptors appears once, on
 * ThirdPartySDK. A new setting needs both a member in the header and an entry here.
 */
#include "services/third_party/third_party_sdk.h"

#include "engine/core/type_builder.h"

namespace Quorvix::ThirdParty {

ENGINE_DEFINE_TYPE(ThirdPartySDK, "ThirdPartySDK") {
    type.Field("name", &ThirdPartySDK::name);
}

// The bundle derives from the asset base and not from ThirdPartySDK, so it registers a name of its
// own.
ENGINE_DEFINE_TYPE(SDKBundle, "SDKBundle") {
    type.Field("name", &SDKBundle::name).Field("sdks", &SDKBundle::sdks);
}

// The ad unit ids are the Android ones, which the CurrentPlatform getters in the header return.
ENGINE_DEFINE_TYPE(AdMediationSDK, "AdMediationSDK") {
    type.Field("enableMediationDebugger", &AdMediationSDK::enableMediationDebugger)
        .Field("sdkKey", &AdMediationSDK::sdkKey)
        .Field("androidInterstitialAdUnitId", &AdMediationSDK::androidInterstitialAdUnitId)
        .Field("androidRewardedAdUnitId", &AdMediationSDK::androidRewardedAdUnitId)
        .Field("androidBannerAdUnitId", &AdMediationSDK::androidBannerAdUnitId)
        .Field("autoLoadInterstitial", &AdMediationSDK::autoLoadInterstitial)
        .Field("autoLoadRewardedAd", &AdMediationSDK::autoLoadRewardedAd)
        .Field("autoLoadBanner", &AdMediationSDK::autoLoadBanner)
        .Field("bannerBackgroundColor", &AdMediationSDK::bannerBackgroundColor);
}

ENGINE_DEFINE_TYPE(AttributionSDK, "AttributionSDK") {
    type.Field("appDevKey", &AttributionSDK::appDevKey)
        .Field("iTunesAppId", &AttributionSDK::iTunesAppId)
        .Field("isDebug", &AttributionSDK::isDebug);
}

ENGINE_DEFINE_TYPE(SocialSDK, "SocialSDK") {
    type.Field("socialAppId", &SocialSDK::socialAppId);
}

ENGINE_DEFINE_TYPE(ProgressionAnalyticsSDK, "ProgressionAnalyticsSDK") {
    type.Field("androidGameKey", &ProgressionAnalyticsSDK::androidGameKey)
        .Field("androidSecretKey", &ProgressionAnalyticsSDK::androidSecretKey)
        .Field("iOSGameKey", &ProgressionAnalyticsSDK::iOSGameKey)
        .Field("iOSSecretKey", &ProgressionAnalyticsSDK::iOSSecretKey);
}

// This key starts with a capital, unlike the other field names here, and the case is part of the
// key.
ENGINE_DEFINE_TYPE(QRVXBasePack, "QRVXBasePack") {
    type.Field("ScenePath", &QRVXBasePack::ScenePath);
}

ENGINE_DEFINE_TYPE(QRVXRunnerPack, "QRVXRunnerPack") {
    type.Field("runnerScenePath", &QRVXRunnerPack::runnerScenePath);
}

// An unset appToken holds the header's default "Empty", so empty() does not detect it.
ENGINE_DEFINE_TYPE(PublisherSDK, "PublisherSDK") {
    type.Field("startupPrefabPath", &PublisherSDK::startupPrefabPath)
        .Field("appToken", &PublisherSDK::appToken);
}

ENGINE_DEFINE_TYPE(PublisherAnalyticsSDK, "PublisherAnalyticsSDK") {}

ENGINE_DEFINE_TYPE(PublisherMediationSDK, "PublisherMediationSDK") {
    type.Field("startupPrefabPath", &PublisherMediationSDK::startupPrefabPath);
}

}  // namespace Quorvix::ThirdParty

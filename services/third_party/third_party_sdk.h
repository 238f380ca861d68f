// Descriptors of the outside SDKs and content packs a build can include: named settings assets
// stored with the project and only read at run time. A bundle lists the descriptors of one build.
//
// Keys and ids are per-project data: the shipped files leave them empty, and nothing logs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/data/asset.h"

namespace Quorvix::ThirdParty {

class ThirdPartySDK : public engine::Asset {
    ENGINE_OBJECT(ThirdPartySDK, engine::Asset)

    const std::string& Name() const { return name; }
    // The edit step: checks a descriptor's settings when it is edited; nothing in the base.
    virtual void OnEdited() {}

    std::string name;
};

class SDKBundle : public engine::Asset {
    ENGINE_OBJECT(SDKBundle, engine::Asset)

    const std::string& Name() const { return name; }

    std::string name = "SDK Bundle";
    std::vector<std::shared_ptr<ThirdPartySDK>> sdks;
};

class AdMediationSDK : public ThirdPartySDK {
    ENGINE_OBJECT(AdMediationSDK, ThirdPartySDK)

    bool EnableMediationDebugger() const { return enableMediationDebugger; }
    const std::string& SDKKey() const { return sdkKey; }
    // The ids of the platform the game is built for: the Android ones.
    const std::string& CurrentPlatformInterstitialAdUnitId() const { return androidInterstitialAdUnitId; }
    const std::string& CurrentPlatformRewardedAdUnitId() const { return androidRewardedAdUnitId; }
    const std::string& CurrentPlatformBannerAdUnitId() const { return androidBannerAdUnitId; }
    bool AutoLoadInterstitial() const { return autoLoadInterstitial; }
    bool AutoLoadRewardedAd() const { return autoLoadRewardedAd; }
    bool AutoLoadBanner() const { return autoLoadBanner; }
    const engine::Color& BannerBackgroundColor() const { return bannerBackgroundColor; }

    bool enableMediationDebugger = false;
    std::string sdkKey;
    std::string androidInterstitialAdUnitId;
    std::string androidRewardedAdUnitId;
    std::string androidBannerAdUnitId;
    bool autoLoadInterstitial = true;
    bool autoLoadRewardedAd = true;
    bool autoLoadBanner = true;
    engine::Color bannerBackgroundColor{1, 1, 1, 1};
};

class AttributionSDK : public ThirdPartySDK {
    ENGINE_OBJECT(AttributionSDK, ThirdPartySDK)

    const std::string& AppDevKey() const { return appDevKey; }
    const std::string& ITunesAppId() const { return iTunesAppId; }
    bool IsDebug() const { return isDebug; }

    std::string appDevKey;
    std::string iTunesAppId;
    bool isDebug = false;
};

// The social SDK keeps its own settings; this records the app id for the build.
class SocialSDK : public ThirdPartySDK {
    ENGINE_OBJECT(SocialSDK, ThirdPartySDK)
    void OnEdited() override {}

    std::string socialAppId;
};

// The game-analytics SDK keeps its own settings; these record the keys for the build.
class ProgressionAnalyticsSDK : public ThirdPartySDK {
    ENGINE_OBJECT(ProgressionAnalyticsSDK, ThirdPartySDK)
    void OnEdited() override {}

    std::string androidGameKey;
    std::string androidSecretKey;
    std::string iOSGameKey;
    std::string iOSSecretKey;
};

// The scene of the framework's base content pack.
class QRVXBasePack : public ThirdPartySDK {
    ENGINE_OBJECT(QRVXBasePack, ThirdPartySDK)

    std::string ScenePath;
};

// The scene of the runner content pack.
class QRVXRunnerPack : public ThirdPartySDK {
    ENGINE_OBJECT(QRVXRunnerPack, ThirdPartySDK)

    std::string runnerScenePath;
};

// Publisher SDKs: the project paths of their start-up templates serve only the editor.
class PublisherSDK : public ThirdPartySDK {
    ENGINE_OBJECT(PublisherSDK, ThirdPartySDK)

    std::string startupPrefabPath;
    std::string appToken = "Empty";
};

class PublisherAnalyticsSDK : public ThirdPartySDK {
    ENGINE_OBJECT(PublisherAnalyticsSDK, ThirdPartySDK)
};

class PublisherMediationSDK : public ThirdPartySDK {
    ENGINE_OBJECT(PublisherMediationSDK, ThirdPartySDK)

    std::string startupPrefabPath;
};

}  // namespace Quorvix::ThirdParty

// A development advertisement provider (switched on with --test-ads): it needs no network and
// fulfils the provider's contract with ads drawn by the game itself, so that the placements can be
// seen end to end.
//
// - Its "SDK" starts from the privacy callback and reports ready after `initializationDelay`;
//   interstitials and rewarded ads are then loaded at once when the settings ask for auto-loading.
// - A load completes after `loadDelay` real seconds; an ad is ready only while it is loaded.
// - Showing draws `fullScreenAdTemplate` over everything: a press on the ad is a click, its
//   "Close" button closes it. Closing a rewarded ad grants its reward first. A closed ad is loaded
//   again when auto-loading is on.
// - A banner is drawn at the bottom from `bannerTemplate`, in the settings' background colour;
//   pressing it expands it to the full-screen ad, whose close collapses it.
// - Every outcome goes through its raiser and gets an "ad" trace line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/template.h"
#include "services/advertisement/advertisement_manager.h"
#include "services/third_party/third_party_sdk.h"

namespace Quorvix::Advertisement {

class TestAdsManager : public AdvertisementManager {
    ENGINE_OBJECT(TestAdsManager, AdvertisementManager)

    bool IsInterstitialReady() const override { return interstitial.state == AdState::Loaded; }
    bool IsRewardedAdReady() const override { return rewarded.state == AdState::Loaded; }

    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadRewardedAd() override;
    void ShowRewardedAd() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    void OnPrivacyDataAvailable(const Privacy::UserPrivacyData* userPrivacyStatus) override;
    void OnPostPrivacyDataAvailable() override {}

    bool IsShowingFullScreenAd() const { return static_cast<bool>(fullScreen); }
    bool IsShowingBanner() const { return static_cast<bool>(bannerObject); }

    std::shared_ptr<ThirdParty::AdMediationSDK> settings;
    // Real seconds.
    float initializationDelay = 0.5f;
    float loadDelay = 1.0f;
    engine::TemplateRef fullScreenAdTemplate;
    engine::TemplateRef bannerTemplate;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    enum class AdState { None, Loading, Loaded, Showing };
    enum class Kind { Interstitial, Rewarded, Banner };
    struct Slot {
        AdState state = AdState::None;
        AdInfo info;
    };

    Slot& SlotOf(Kind kind);
    void Load(Kind kind);
    void OnLoaded(Kind kind);
    void ShowFullScreen(Kind kind);
    void CloseFullScreen();
    void PlaceBanner();
    AdInfo MakeInfo(Kind kind);
    void After(float seconds, std::function<void()> action);
    void Trace(const std::string& what, const AdInfo* info = nullptr);
    const ThirdParty::AdMediationSDK& Settings() const;

    Slot interstitial;
    Slot rewarded;
    Slot banner;
    Kind fullScreenKind = Kind::Interstitial;
    bool bannerWanted = false;
    bool sdkStarting = false;
    int creativeCount = 0;
    engine::Ref<engine::GameObject> fullScreen;
    engine::Ref<engine::GameObject> bannerObject;
    double clock = 0;
    std::vector<std::pair<double, std::function<void()>>> timers;
    // What Settings() gives when no settings asset is set.
    ThirdParty::AdMediationSDK defaultSettings;
};

}  // namespace Quorvix::Advertisement

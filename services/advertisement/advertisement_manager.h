// The one place through which the game asks for interstitial, rewarded and banner ads and hears
// what happened to them. It holds no ad logic: a provider (a concrete subclass bound to an
// ad-mediation SDK) implements the requests and turns every SDK outcome into its raiser.
//
// What a provider must do: be listed once among the game instance's persistent managers; start
// its SDK from the two privacy callbacks and call OnInitialized() once when it is ready; report
// IsInterstitialReady / IsRewardedAdReady only while such an ad is loaded and can be shown at
// once; raise onInterstitialHidden when an interstitial closes, onBannerLoaded when a banner is
// loaded and onBannerCollapsed when an expanded banner collapses; take its key, ad unit ids,
// auto-load wishes and banner colour from the AdMediationSDK asset it is given.
//
// Late subscribers are not called back: read IsInitialized() first.
#pragma once

#include "engine/core/event.h"
#include "services/advertisement/ad_info.h"
#include "services/privacy/privacy_mgr_dependant_persistent_manager.h"

namespace Quorvix::Advertisement {

class AdvertisementManager : public Privacy::PrivacyMgrDependantPersistentManager {
    ENGINE_OBJECT(AdvertisementManager, Privacy::PrivacyMgrDependantPersistentManager)

    virtual bool IsInitialized() const { return isInitialized; }
    virtual bool IsInterstitialReady() const { return false; }
    virtual bool IsRewardedAdReady() const { return false; }

    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual void ShowRewardedAd() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    engine::Event<> onInitialized;
    engine::Event<const AdInfo&> onInterstitialLoaded;
    engine::Event<const AdErrorInfo&> onInterstitialLoadFailed;
    engine::Event<const AdInfo&> onInterstitialClicked;
    engine::Event<const AdInfo&> onInterstitialDisplayed;
    engine::Event<const AdInfo&, const AdErrorInfo&> onInterstitialDisplayFailed;
    engine::Event<const AdInfo&> onInterstitialHidden;
    engine::Event<const AdInfo&> onRewardedAdLoaded;
    engine::Event<const AdErrorInfo&> onRewardedAdLoadFailed;
    engine::Event<const AdInfo&> onRewardedAdDisplayed;
    engine::Event<const AdInfo&> onRewardedAdClicked;
    engine::Event<const AdInfo&> onRewardedAdRevenuePaid;
    engine::Event<const AdInfo&> onRewardedAdHidden;
    engine::Event<const AdInfo&, const AdErrorInfo&> onRewardedAdDisplayFailed;
    engine::Event<const AdInfo&> onRewardedAdReceivedReward;
    engine::Event<const AdInfo&> onBannerLoaded;
    engine::Event<const AdErrorInfo&> onBannerLoadFailed;
    engine::Event<const AdInfo&> onBannerClicked;
    engine::Event<const AdInfo&> onBannerRevenuePaid;
    engine::Event<const AdInfo&> onBannerExpanded;
    engine::Event<const AdInfo&> onBannerCollapsed;

protected:
    // Marks the manager ready and raises onInitialized; a second call is reported and raises it again.
    virtual void OnInitialized();

    virtual void OnInterstitialLoaded(const AdInfo& info) { onInterstitialLoaded.Raise(info); }
    virtual void OnInterstitialLoadFailed(const AdErrorInfo& error) { onInterstitialLoadFailed.Raise(error); }
    virtual void OnInterstitialClicked(const AdInfo& info) { onInterstitialClicked.Raise(info); }
    virtual void OnInterstitialDisplayed(const AdInfo& info) { onInterstitialDisplayed.Raise(info); }
    virtual void OnInterstitialDisplayFailed(const AdInfo& info, const AdErrorInfo& error) {
        onInterstitialDisplayFailed.Raise(info, error);
    }
    virtual void OnInterstitialHidden(const AdInfo& info) { onInterstitialHidden.Raise(info); }

    virtual void OnRewardedAdLoaded(const AdInfo& info) { onRewardedAdLoaded.Raise(info); }
    virtual void OnRewardedAdLoadFailed(const AdErrorInfo& error) { onRewardedAdLoadFailed.Raise(error); }
    virtual void OnRewardedAdDisplayed(const AdInfo& info) { onRewardedAdDisplayed.Raise(info); }
    virtual void OnRewardedAdClicked(const AdInfo& info) { onRewardedAdClicked.Raise(info); }
    virtual void OnRewardedAdRevenuePaid(const AdInfo& info) { onRewardedAdRevenuePaid.Raise(info); }
    virtual void OnRewardedAdHidden(const AdInfo& info) { onRewardedAdHidden.Raise(info); }
    virtual void OnRewardedAdDisplayFailed(const AdInfo& info, const AdErrorInfo& error) {
        onRewardedAdDisplayFailed.Raise(info, error);
    }
    virtual void OnRewardedAdReceivedReward(const AdInfo& info) { onRewardedAdReceivedReward.Raise(info); }

    virtual void OnBannerLoaded(const AdInfo& info) { onBannerLoaded.Raise(info); }
    virtual void OnBannerLoadFailed(const AdErrorInfo& error) { onBannerLoadFailed.Raise(error); }
    virtual void OnBannerClicked(const AdInfo& info) { onBannerClicked.Raise(info); }
    virtual void OnBannerRevenuePaid(const AdInfo& info) { onBannerRevenuePaid.Raise(info); }
    virtual void OnBannerExpanded(const AdInfo& info) { onBannerExpanded.Raise(info); }
    virtual void OnBannerCollapsed(const AdInfo& info) { onBannerCollapsed.Raise(info); }

    bool isInitialized = false;
};

}  // namespace Quorvix::Advertisement

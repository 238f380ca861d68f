// An advertisement provider driven by the tests: records every request and lets the test raise
// any outcome and set the readiness flags.
#pragma once

#include <string>
#include <vector>

#include "services/advertisement/advertisement_manager.h"

namespace services_testing {

// Requests have no effect beyond the record: no load finishes and no ad is shown until the test
// calls one of the raisers, which the using-declarations make public.
class FakeAdProvider : public Quorvix::Advertisement::AdvertisementManager {
    ENGINE_OBJECT(FakeAdProvider, Quorvix::Advertisement::AdvertisementManager)
    using AdInfo = Quorvix::Advertisement::AdInfo;
    using AdErrorInfo = Quorvix::Advertisement::AdErrorInfo;

    // Reports the flag as the test last set it. Loading doesn't turn it on and showing doesn't
    // turn it off, so a test that needs either change must make it itself.
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsRewardedAdReady() const override { return rewardedReady; }
    // Each request appends its own method name, in call order and with repeats kept: a load
    // followed by two shows leaves "LoadInterstitial", "ShowInterstitial", "ShowInterstitial".
    void LoadInterstitial() override { requests.push_back("LoadInterstitial"); }
    void ShowInterstitial() override { requests.push_back("ShowInterstitial"); }
    void LoadRewardedAd() override { requests.push_back("LoadRewardedAd"); }
    void ShowRewardedAd() override { requests.push_back("ShowRewardedAd"); }
    void LoadBanner() override { requests.push_back("LoadBanner"); }
    void ShowBanner() override { requests.push_back("ShowBanner"); }
    void HideBanner() override { requests.push_back("HideBanner"); }
    // Both privacy phases are left empty, so the arrival of consent data doesn't make this
    // provider report itself initialized; the test raises OnInitialized when it wants that.
    void OnPrivacyDataAvailable(const Quorvix::Privacy::UserPrivacyData*) override {}
    void OnPostPrivacyDataAvailable() override {}

    // The raisers, reachable from the tests.
    using AdvertisementManager::OnBannerClicked;
    using AdvertisementManager::OnBannerCollapsed;
    using AdvertisementManager::OnBannerExpanded;
    using AdvertisementManager::OnBannerLoaded;
    using AdvertisementManager::OnBannerLoadFailed;
    using AdvertisementManager::OnBannerRevenuePaid;
    using AdvertisementManager::OnInitialized;
    using AdvertisementManager::OnInterstitialClicked;
    using AdvertisementManager::OnInterstitialDisplayed;
    using AdvertisementManager::OnInterstitialDisplayFailed;
    using AdvertisementManager::OnInterstitialHidden;
    using AdvertisementManager::OnInterstitialLoaded;
    using AdvertisementManager::OnInterstitialLoadFailed;
    using AdvertisementManager::OnRewardedAdClicked;
    using AdvertisementManager::OnRewardedAdDisplayed;
    using AdvertisementManager::OnRewardedAdDisplayFailed;
    using AdvertisementManager::OnRewardedAdHidden;
    using AdvertisementManager::OnRewardedAdLoaded;
    using AdvertisementManager::OnRewardedAdLoadFailed;
    using AdvertisementManager::OnRewardedAdReceivedReward;
    using AdvertisementManager::OnRewardedAdRevenuePaid;

    bool interstitialReady = false;
    bool rewardedReady = false;
    // Nothing here clears the list, so a test interested only in later requests has to clear it
    // first.
    std::vector<std::string> requests;
};

}  // namespace services_testing

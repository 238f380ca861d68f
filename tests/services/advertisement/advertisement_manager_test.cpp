/*
 * Drives a fake ad provider and checks the event side of the advertisement manager behind it. A
 * test attaches listeners to the events, calls the raisers as a provider would, and compares what
 * was heard; the listeners run inside the call, so results are read right after it without
 * advancing a frame. SetUp adds and starts the provider but does not initialise it, so tests begin
 * with IsInitialized false and raise OnInitialized themselves when they need it. One test uses a
 * bare subclass instead, to see the answers of the base class.
 */
#include "services/advertisement/advertisement_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"
#include "services/support/fake_ad_provider.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Advertisement;
using Quorvix::Debug;
using services_testing::FakeAdProvider;

// Stands at global scope with the full name, because the fake lives in services_testing and not in
// the unnamed namespace below. The empty body registers no fields.
ENGINE_DEFINE_TYPE(services_testing::FakeAdProvider, "TestFakeAdProvider") {}

namespace {

class AdvertisementManagerTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    void SetUp() override {
        // The provider has to be added before Start, so that it is already there when the world
        // starts. The test keeps a plain pointer and does not delete it.
        ads = AddPersistent<FakeAdProvider>("Ads");
        Start();
    }
    FakeAdProvider* ads = nullptr;
};

TEST_F(AdvertisementManagerTest, InitialisesOnceAndLateListenersAreNotCalledBack) {
    int early = 0, late = 0;
    ads->onInitialized.Add([&] { ++early; });
    EXPECT_FALSE(ads->IsInitialized());
    ads->OnInitialized();
    EXPECT_TRUE(ads->IsInitialized());
    // Attached after the first raise. The count stays 0 because the event does not replay, so code
    // that may arrive late has to ask IsInitialized first and subscribe only when that is false.
    ads->onInitialized.Add([&] { ++late; });
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);

    // Opened after the first call, so the messages compared below come from the second call alone.
    // Expected announces that an assertion is about to be raised on purpose.
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    ads->OnInitialized();
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(early, 2) << "a second call raises the event once more";
    EXPECT_EQ(
        capture.Messages(Debug::Severity::Assert),
        std::vector<std::string>{"This method should only be called once when the advertisement manager "
                                 "gets initialized the first time."});
}

TEST_F(AdvertisementManagerTest, TheBaseReportsNoAdReady) {
    // Overrides the load, show, hide and privacy hooks with empty bodies and leaves the three
    // queries alone, so the expectations below run the base class's own code.
    struct Minimal : AdvertisementManager {
        void LoadInterstitial() override {}
        void ShowInterstitial() override {}
        void LoadRewardedAd() override {}
        void ShowRewardedAd() override {}
        void LoadBanner() override {}
        void ShowBanner() override {}
        void HideBanner() override {}
        void OnPrivacyDataAvailable(const Quorvix::Privacy::UserPrivacyData*) override {}
        void OnPostPrivacyDataAvailable() override {}
    };
    // A plain local object that is not added to a world or started; the queries have to answer
    // false even then.
    Minimal m;
    EXPECT_FALSE(m.IsInterstitialReady());
    EXPECT_FALSE(m.IsRewardedAdReady());
    EXPECT_FALSE(m.IsInitialized());
}

// Each raiser reaches its own event, with its arguments, and nothing else.
TEST_F(AdvertisementManagerTest, EveryRaiserRaisesItsOwnEvent) {
    std::vector<std::string> heard;
    // The strings all differ, so an argument that lands in the wrong field shows up. 0.25 has an
    // exact binary form and passes through unrounded.
    AdInfo info("unit", "net", "netPlacement", "placement", "creative", 0.25);
    AdErrorInfo error("boom");
    // Builds a listener that checks its argument and records a label. The label is captured by
    // value because the parameter is gone when the event fires later, while heard outlives the
    // listeners' use and is captured by reference.
    auto onInfo = [&](const char* name) {
        return [&heard, name](const AdInfo& i) {
            EXPECT_EQ(i.AdUnitId(), "unit");
            EXPECT_DOUBLE_EQ(i.Revenue(), 0.25);
            heard.push_back(name);
        };
    };
    auto onError = [&](const char* name) {
        return [&heard, name](const AdErrorInfo& e) {
            EXPECT_EQ(e.Message(), "boom");
            heard.push_back(name);
        };
    };
    // Display failures carry two arguments, the ad and the error, so this listener checks one
    // field of each.
    auto onBoth = [&](const char* name) {
        return [&heard, name](const AdInfo& i, const AdErrorInfo& e) {
            EXPECT_EQ(i.CreativeId(), "creative");
            EXPECT_EQ(e.Message(), "boom");
            heard.push_back(name);
        };
    };
    // One listener per event, each with its own label. A raiser wired to the wrong event then
    // leaves the wrong label, and one that raises two events leaves an extra entry.
    ads->onInterstitialLoaded.Add(onInfo("interstitialLoaded"));
    ads->onInterstitialLoadFailed.Add(onError("interstitialLoadFailed"));
    ads->onInterstitialClicked.Add(onInfo("interstitialClicked"));
    ads->onInterstitialDisplayed.Add(onInfo("interstitialDisplayed"));
    ads->onInterstitialDisplayFailed.Add(onBoth("interstitialDisplayFailed"));
    ads->onInterstitialHidden.Add(onInfo("interstitialHidden"));
    ads->onRewardedAdLoaded.Add(onInfo("rewardedLoaded"));
    ads->onRewardedAdLoadFailed.Add(onError("rewardedLoadFailed"));
    ads->onRewardedAdDisplayed.Add(onInfo("rewardedDisplayed"));
    ads->onRewardedAdClicked.Add(onInfo("rewardedClicked"));
    ads->onRewardedAdRevenuePaid.Add(onInfo("rewardedRevenuePaid"));
    ads->onRewardedAdHidden.Add(onInfo("rewardedHidden"));
    ads->onRewardedAdDisplayFailed.Add(onBoth("rewardedDisplayFailed"));
    ads->onRewardedAdReceivedReward.Add(onInfo("rewardedReward"));
    ads->onBannerLoaded.Add(onInfo("bannerLoaded"));
    ads->onBannerLoadFailed.Add(onError("bannerLoadFailed"));
    ads->onBannerClicked.Add(onInfo("bannerClicked"));
    ads->onBannerRevenuePaid.Add(onInfo("bannerRevenuePaid"));
    ads->onBannerExpanded.Add(onInfo("bannerExpanded"));
    ads->onBannerCollapsed.Add(onInfo("bannerCollapsed"));

    // The raisers run in the same order as the subscriptions above and the labels below. A new
    // event needs a line in all three lists, at the same position.
    ads->OnInterstitialLoaded(info);
    ads->OnInterstitialLoadFailed(error);
    ads->OnInterstitialClicked(info);
    ads->OnInterstitialDisplayed(info);
    ads->OnInterstitialDisplayFailed(info, error);
    ads->OnInterstitialHidden(info);
    ads->OnRewardedAdLoaded(info);
    ads->OnRewardedAdLoadFailed(error);
    ads->OnRewardedAdDisplayed(info);
    ads->OnRewardedAdClicked(info);
    ads->OnRewardedAdRevenuePaid(info);
    ads->OnRewardedAdHidden(info);
    ads->OnRewardedAdDisplayFailed(info, error);
    ads->OnRewardedAdReceivedReward(info);
    ads->OnBannerLoaded(info);
    ads->OnBannerLoadFailed(error);
    ads->OnBannerClicked(info);
    ads->OnBannerRevenuePaid(info);
    ads->OnBannerExpanded(info);
    ads->OnBannerCollapsed(info);
    // Comparing the whole list catches a missing, doubled or swapped event at once: 6
    // interstitial, 8 rewarded and 6 banner labels make 20 entries for 20 calls.
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitialLoaded",
                                               "interstitialLoadFailed",
                                               "interstitialClicked",
                                               "interstitialDisplayed",
                                               "interstitialDisplayFailed",
                                               "interstitialHidden",
                                               "rewardedLoaded",
                                               "rewardedLoadFailed",
                                               "rewardedDisplayed",
                                               "rewardedClicked",
                                               "rewardedRevenuePaid",
                                               "rewardedHidden",
                                               "rewardedDisplayFailed",
                                               "rewardedReward",
                                               "bannerLoaded",
                                               "bannerLoadFailed",
                                               "bannerClicked",
                                               "bannerRevenuePaid",
                                               "bannerExpanded",
                                               "bannerCollapsed"}));
    EXPECT_FALSE(ads->IsInitialized()) << "only OnInitialized changes the state";
}

}  // namespace

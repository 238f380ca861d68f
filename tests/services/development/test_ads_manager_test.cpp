/*
 * Checks the development ad provider, which draws its ads from templates and imitates an SDK with
 * timed initialisation and loading. Tests let frames pass to reach a stage, press the drawn
 * buttons, and follow the outcome through the provider's events and the ad entries in the world's
 * trace. With the delays set here, initialisation is done after 0.5 seconds and the first ads are
 * ready about one second later. Two tests put real placements on top, so the round trip from
 * request to closed ad is covered.
 */
#include "services/development/test_ads_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "services/advertisement/inter_level_interstitial.h"
#include "services/advertisement/permanent_ad_banner.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Advertisement;

namespace {

// The drawn parts the provider looks for: a pressable ad with a close button, and a banner strip.
engine::TemplateRef AdTemplate() {
    // The child names matter: the provider looks up these parts by name, and the tests press them
    // by the same names.
    engine::Json root = {{"name", "Ad"},
                         {"children",
                          {{{"name", "Background"}, {"components", {{{"type", "Button"}}}}},
                           {{"name", "Close"}, {"components", {{{"type", "Button"}}}}}}}};
    return std::make_shared<engine::Template>("ad.template.json", root);
}
engine::TemplateRef BannerTemplate() {
    engine::Json root = {{"name", "BannerRoot"},
                         {"children", {{{"name", "Banner"}, {"components", {{{"type", "Button"}}}}}}}};
    return std::make_shared<engine::Template>("banner.template.json", root);
}

class TestAdsManagerTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    void SetUp() override {
        // SetUp configures the provider but does not start it. Each test calls Start itself, so it
        // can add placements or listeners, or try a call, before the clock runs.
        ads = AddPersistent<TestAdsManager>("TestAds");
        ads->initializationDelay = 0.5f;
        ads->loadDelay = 1.0f;
        ads->fullScreenAdTemplate = AdTemplate();
        ads->bannerTemplate = BannerTemplate();
        // Keeps the names of ad entries only; other trace lines are ignored. The names pile up
        // over the whole test, which is why comparisons look at the end of the list.
        world.trace().SetCallback([this](const engine::Json& line) {
            if (line.at("event") == "ad") heard.push_back(line.at("what"));
        });
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Searches the objects drawn under the provider and returns the button of the first match, or
    // null when nothing drawn has that path. The path starts below the drawn root, so root names
    // are left out. Look the button up again after an ad closes.
    engine::Button* Pressable(const char* path) {
        for (auto* child : ads->transform().children())
            if (auto* t = child->Find(path)) return t->gameObject().GetComponent<engine::Button>();
        return nullptr;
    }

    TestAdsManager* ads = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TestAdsManagerTest, StartsAfterTheDelayAndAdsAreReadyOnlyOnceLoaded) {
    int initialized = 0;
    ads->onInitialized.Add([&] { ++initialized; });
    int loadFailures = 0;
    ads->onInterstitialLoadFailed.Add([&](const AdErrorInfo&) { ++loadFailures; });
    // Called before Start: the request fails within the call itself instead of waiting for
    // initialisation.
    ads->LoadInterstitial();
    EXPECT_EQ(loadFailures, 1) << "nothing loads before the SDK is ready";
    Start();
    // 24 frames stay below the half second. The next 12 make 36 frames, or 0.6 seconds, and cross
    // it.
    Seconds(0.4f);
    EXPECT_FALSE(ads->IsInitialized());
    Seconds(0.2f);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsRewardedAdReady());
    // Brings the total to 1.65 seconds. Nobody asked for these loads after the start, so the
    // provider begins them by itself once initialised.
    Seconds(1.05f);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_TRUE(ads->IsRewardedAdReady());
}

TEST_F(TestAdsManagerTest, AnInterstitialIsShownClosedAndLoadedAgain) {
    Start();
    std::vector<std::string> failures;
    ads->onInterstitialDisplayFailed.Add(
        [&](const AdInfo&, const AdErrorInfo& e) { failures.push_back(e.Message()); });
    // Initialised but still loading, so showing must fail through the display-failed event and
    // draw nothing.
    Seconds(0.6f);
    ads->ShowInterstitial();
    EXPECT_EQ(failures.size(), 1u) << "not loaded yet";
    Seconds(1.1f);
    ASSERT_TRUE(ads->IsInterstitialReady());
    int hidden = 0;
    ads->onInterstitialHidden.Add([&](const AdInfo&) { ++hidden; });
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->IsShowingFullScreenAd());
    EXPECT_FALSE(ads->IsInterstitialReady()) << "a shown ad is not ready any more";
    ASSERT_NE(Pressable("Background"), nullptr);
    // Pressing the ad reports a click but leaves it open; the Close button is what ends it.
    Pressable("Background")->Click();
    Pressable("Close")->Click();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    // Closing starts the next load, which takes its full second again before the ad is ready.
    Seconds(1.1f);
    EXPECT_TRUE(ads->IsInterstitialReady());
    // The first load left its own entries, so only the last four are compared.
    EXPECT_EQ(std::vector<std::string>(heard.end() - 4, heard.end()),
              (std::vector<std::string>{"interstitial_displayed", "interstitial_clicked",
                                        "interstitial_hidden", "interstitial_loaded"}));
}

TEST_F(TestAdsManagerTest, ClosingARewardedAdGrantsTheRewardBeforeItIsHidden) {
    Start();
    Seconds(1.7f);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    std::vector<std::string> order;
    ads->onRewardedAdDisplayed.Add([&](const AdInfo&) { order.push_back("displayed"); });
    ads->onRewardedAdRevenuePaid.Add([&](const AdInfo& i) {
        EXPECT_GT(i.Revenue(), 0);
        order.push_back("revenue");
    });
    // The reward has to arrive before the hidden event, so that a listener resuming the game on
    // hidden already knows about it.
    ads->onRewardedAdReceivedReward.Add([&](const AdInfo&) { order.push_back("reward"); });
    ads->onRewardedAdHidden.Add([&](const AdInfo&) { order.push_back("hidden"); });
    ads->ShowRewardedAd();
    Pressable("Close")->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"displayed", "revenue", "reward", "hidden"}));
}

TEST_F(TestAdsManagerTest, ThePermanentBannerIsShownAndComesBackAfterItsExpansionCollapses) {
    world.CreateObject("Banner")->AddComponent<PermanentAdBanner>();
    // The banner placement exists before initialisation, so it asks once the event comes at 0.5
    // seconds. The banner then appears when its load ends, at about 1.5 seconds.
    Start();
    Seconds(0.6f);
    EXPECT_FALSE(ads->IsShowingBanner()) << "asked for, still loading";
    Seconds(1.1f);
    EXPECT_TRUE(ads->IsShowingBanner());
    int collapsed = 0;
    ads->onBannerCollapsed.Add([&](const AdInfo&) { ++collapsed; });
    // Pressing the banner expands it into a full-screen ad, so the Close button pressed next
    // belongs to that ad.
    Pressable("Banner")->Click();
    EXPECT_TRUE(ads->IsShowingFullScreenAd());
    Pressable("Close")->Click();
    EXPECT_EQ(collapsed, 1);
    // True without a frame passing after the close, so the banner returns within the collapse
    // itself.
    EXPECT_TRUE(ads->IsShowingBanner());
    std::vector<std::string> expected{"banner_clicked", "banner_expanded", "banner_collapsed"};
    EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()), expected);
}

TEST_F(TestAdsManagerTest, TheBetweenLevelsInterstitialRestartsCountingWhenTheAdCloses) {
    Start();
    auto* go = world.CreateObject("Interstitial");
    go->SetActive(false);
    auto* placement = go->AddComponent<InterLevelInterstitial>();
    // The delay of 1000 seconds cannot pass here, which leaves the count of 2 as the sole trigger:
    // the win makes 1, the loss makes 2.
    placement->minDelayBetweenInterstitials = 1000;
    placement->minLevelCompletionsBetweenInterstitials = 2;
    go->SetActive(true);
    Seconds(1.7f);
    win->onExit.Raise();
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    lose->onExit.Raise();
    ASSERT_TRUE(ads->IsShowingFullScreenAd());
    // The provider's own hidden event, raised by this press, is what resets the placement's count.
    Pressable("Close")->Click();
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 0u);
}

}  // namespace

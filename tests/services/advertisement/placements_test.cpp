/*
 * Checks when the three ad placements, an interstitial between levels, a permanent banner and a
 * rewarded-ad button, ask their provider for something. Tests raise game state and provider
 * events, let frames pass, and read the request names the fake provider has collected in order.
 * Nothing is really displayed, so a test plays the provider's part too, by setting the ready flags
 * and raising events such as OnInterstitialHidden. StartWith must come before a placement is
 * added, and without a provider the ads pointer stays null.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/debug/debug.h"
#include "services/advertisement/inter_level_interstitial.h"
#include "services/advertisement/permanent_ad_banner.h"
#include "services/advertisement/rewarded_ad_button.h"
#include "services/support/fake_ad_provider.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Advertisement;
using services_testing::FakeAdProvider;

namespace {

class PlacementsTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    void StartWith(bool provider, Options options = {}) {
        if (provider) ads = AddPersistent<FakeAdProvider>("Ads");
        Start(options);
    }
    // The defaults here, 60 seconds and 2 completions, are the ones the tests without arguments
    // rely on.
    InterLevelInterstitial* AddInterstitial(float delay = 60, uint32_t count = 2) {
        auto* go = world.CreateObject("Interstitial");
        // The object is inactive while the two limits are set, so the component first becomes
        // active with the test's values. The frame afterwards lets it start before a state is
        // raised.
        go->SetActive(false);
        auto* c = go->AddComponent<InterLevelInterstitial>();
        c->minDelayBetweenInterstitials = delay;
        c->minLevelCompletionsBetweenInterstitials = count;
        go->SetActive(true);
        Frames(1);
        return c;
    }
    // Ends one attempt: the end state is entered and left.
    void EndAttempt(Quorvix::Framework::GameState* state) { state->onExit.Raise(); }
    // Counts requests to show, not ads on screen. It reads through ads, so it needs a test started
    // with a provider.
    int Shown() const {
        return static_cast<int>(std::count(ads->requests.begin(), ads->requests.end(), "ShowInterstitial"));
    }
    // Converts seconds to frames at 60 per second. Adding a half rounds to the nearest frame: 1.1
    // seconds gives 66 frames even if the product falls slightly below 66.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    FakeAdProvider* ads = nullptr;
};

TEST_F(PlacementsTest, WithTheDefaultsTheSecondQuickAttemptAsksForAnInterstitial) {
    StartWith(true);
    ads->interstitialReady = true;
    auto* placement = AddInterstitial();
    // The first attempt brings the count to 1 of 2 and far fewer than 60 seconds have passed, so
    // neither limit is met. The second attempt meets the count.
    EndAttempt(win);
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 1u);
    EXPECT_EQ(Shown(), 0);
    EndAttempt(lose);
    EXPECT_EQ(Shown(), 1) << "a lost attempt counts as well";
}

TEST_F(PlacementsTest, AnAttemptEndingAfterTheDelayAsksAtOnceWithoutCounting) {
    StartWith(true);
    ads->interstitialReady = true;
    // Five completions are out of reach here, so only the delay can trigger the request: 66 frames
    // are more than one second. An attempt that asks this way is not added to the count.
    auto* placement = AddInterstitial(1.0f, 5);
    Seconds(1.1f);
    EndAttempt(win);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 0u);
}

TEST_F(PlacementsTest, ClosingAnInterstitialRestartsTheCounting) {
    StartWith(true);
    ads->interstitialReady = true;
    auto* placement = AddInterstitial(1.0f, 2);
    Seconds(1.1f);
    EndAttempt(win);
    ASSERT_EQ(Shown(), 1);
    // The close, not the request, is what restarts the delay. The next attempt finds too little
    // time passed and counts 1 of 2; the one after it reaches 2 and asks.
    ads->OnInterstitialHidden(AdInfo());
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 0u);
    EXPECT_NEAR(placement->LastInterstitialTimestamp(), static_cast<float>(world.time().unscaledTime), 1e-4);
    EndAttempt(win);
    EXPECT_EQ(Shown(), 1) << "the delay counts again from the close";
    EndAttempt(win);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(PlacementsTest, WithoutAReadyInterstitialNothingIsShownAndTheCountGrows) {
    StartWith(true);
    auto* placement = AddInterstitial();
    // The count runs past its limit of 2 while no ad is ready and is not reset, so the fourth
    // attempt asks immediately once one is.
    for (int i = 0; i < 3; ++i) EndAttempt(win);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 3u);
    ads->interstitialReady = true;
    EndAttempt(win);
    EXPECT_EQ(Shown(), 1) << "the next ended attempt asks again";
}

TEST_F(PlacementsTest, WithoutALoseStateOnlyWonLevelsCount) {
    // The placement has to cope with a gameflow that lacks the lose state and still hook the win
    // state.
    StartWith(true, Options{.loseState = false});
    auto* placement = AddInterstitial();
    EndAttempt(win);
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 1u);
}

TEST_F(PlacementsTest, TheBannerWaitsForInitialisationAndIsShownAgainAfterEveryCollapse) {
    StartWith(true);
    world.CreateObject("Banner")->AddComponent<PermanentAdBanner>();
    Frames(1);
    EXPECT_TRUE(ads->requests.empty());
    ads->OnInitialized();
    EXPECT_EQ(ads->requests, (std::vector<std::string>{"LoadBanner", "ShowBanner"}));
    // Cleared so that the comparison below covers just the requests that follow the load and the
    // collapse.
    ads->requests.clear();
    ads->OnBannerLoaded(AdInfo());
    ads->OnBannerCollapsed(AdInfo());
    EXPECT_EQ(ads->requests, (std::vector<std::string>{"ShowBanner", "LoadBanner", "ShowBanner"}));
}

TEST_F(PlacementsTest, TheBannerStartsAtOnceWhenTheManagerIsReady) {
    StartWith(true);
    // Initialisation is raised before the banner exists. As the event is not replayed to late
    // listeners, the placement has to notice the finished state by itself.
    ads->OnInitialized();
    world.CreateObject("Banner")->AddComponent<PermanentAdBanner>();
    Frames(1);
    EXPECT_EQ(ads->requests, (std::vector<std::string>{"LoadBanner", "ShowBanner"}));
}

TEST_F(PlacementsTest, TheRewardedButtonIsEnabledOnlyWithAReadyAdAndDisabledByItsClick) {
    StartWith(true);
    auto* go = world.CreateObject("Rewarded");
    // Both components are added while the object is inactive, so the button is already there when
    // the rewarded component becomes active.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    auto* rewarded = go->AddComponent<RewardedAdButton>();
    go->SetActive(true);
    button->SetInteractable(false);
    EXPECT_FALSE(rewarded->Enable());
    EXPECT_FALSE(button->IsInteractable());
    // Enable failed once with the button off and now fails with it on. Trying both states shows
    // that a refusal changes nothing, rather than switching the button off.
    button->SetInteractable(true);
    EXPECT_FALSE(rewarded->Enable());
    EXPECT_TRUE(button->IsInteractable()) << "Enable without an ad leaves the button as it was";

    ads->rewardedReady = true;
    button->SetInteractable(false);
    EXPECT_TRUE(rewarded->Enable());
    EXPECT_TRUE(button->IsInteractable());
    button->Click();
    EXPECT_EQ(ads->requests, std::vector<std::string>{"ShowRewardedAd"});
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(PlacementsTest, WithoutAProviderThePlacementsAreInertAndEachSaysSoOnce) {
    // Opened before the start, so that messages from starting and activating the placements are
    // collected as well.
    Quorvix::Debug::ScopedCapture reports;
    StartWith(false);
    auto* placement = AddInterstitial();
    world.CreateObject("Banner")->AddComponent<PermanentAdBanner>();
    auto* go = world.CreateObject("Rewarded");
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    auto* rewarded = go->AddComponent<RewardedAdButton>();
    go->SetActive(true);
    Frames(2);
    for (int i = 0; i < 3; ++i) EndAttempt(win);
    EXPECT_EQ(placement->CompletedLevelCountSinceLastInterstitial(), 3u);
    button->SetInteractable(false);
    EXPECT_FALSE(rewarded->Enable());
    EXPECT_FALSE(button->IsInteractable());
    // Enable refuses without a provider, so the test switches the button on by hand to let the
    // click through. The click still turns it off.
    button->SetInteractable(true);
    button->Click();
    EXPECT_FALSE(button->IsInteractable());
    const auto said = reports.Messages(Quorvix::Debug::Severity::Log);
    // Each phrase must occur in exactly one log message, although three attempts ended and both
    // Enable and Click were tried: repeated use must not repeat the report.
    for (const char* what : {"no interstitial", "no banner", "rewarded-ad button"})
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [&](const std::string& m) { return m.find(what) != std::string::npos; }),
                  1)
            << what;
}

}  // namespace

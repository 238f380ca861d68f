/*
 * Simulates an ad network inside the game, with timers in place of network waits and templates in
 * place of real ads. Each ad kind has a slot whose state moves from None through Loading to
 * Loaded; full-screen kinds go on to Showing and return to None on closing, while a banner stays
 * Loaded as it is drawn, hidden or expanded. Load requests and the SDK start queue actions with
 * After, and OnUpdate runs them when due. One full-screen object is shared by interstitials,
 * rewarded ads and the expanded banner, with fullScreenKind telling which of them it shows.
 */
#include "services/development/test_ads_manager.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/debug/debug.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(TestAdsManager, "TestAdsManager") {
    type.Field("settings", &TestAdsManager::settings)
        .Field("initializationDelay", &TestAdsManager::initializationDelay)
        .Field("loadDelay", &TestAdsManager::loadDelay)
        .Field("fullScreenAdTemplate", &TestAdsManager::fullScreenAdTemplate)
        .Field("bannerTemplate", &TestAdsManager::bannerTemplate);
}

namespace {
// The index is a Kind cast to int, so the names must stay in the order of that enum.
const char* KindName(int kind) {
    static const char* names[] = {"interstitial", "rewarded", "banner"};
    return names[kind];
}

// Gives null when either the path or the button component is missing, so callers can skip parts a
// template does not have.
engine::Button* ButtonAt(engine::GameObject& root, std::string_view path) {
    engine::Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}
}  // namespace

const ThirdParty::AdMediationSDK& TestAdsManager::Settings() const {
    return settings ? *settings : defaultSettings;
}

TestAdsManager::Slot& TestAdsManager::SlotOf(Kind kind) {
    switch (kind) {
        case Kind::Interstitial:
            return interstitial;
        case Kind::Rewarded:
            return rewarded;
        case Kind::Banner:
            return banner;
    }
    return interstitial;
}

void TestAdsManager::OnPrivacyDataAvailable(const Privacy::UserPrivacyData* /*userPrivacyStatus*/) {
    // sdkStarting is not cleared afterwards, so repeated privacy callbacks cannot queue a second
    // start.
    if (sdkStarting || IsInitialized()) return;
    sdkStarting = true;
    // OnInitialized comes before the automatic loads because Load refuses requests until
    // IsInitialized() holds. With the default delays the SDK is ready after about 0.5 seconds and
    // the first ads after about 1.5.
    After(initializationDelay, [this] {
        OnInitialized();
        Trace("initialized");
        if (Settings().AutoLoadInterstitial()) LoadInterstitial();
        if (Settings().AutoLoadRewardedAd()) LoadRewardedAd();
    });
}

AdInfo TestAdsManager::MakeInfo(Kind kind) {
    const auto& s = Settings();
    std::string unit = kind == Kind::Interstitial ? s.CurrentPlatformInterstitialAdUnitId()
                       : kind == Kind::Rewarded   ? s.CurrentPlatformRewardedAdUnitId()
                                                  : s.CurrentPlatformBannerAdUnitId();
    std::string name = KindName(static_cast<int>(kind));
    // Without a configured unit id, a rewarded ad gets "test-rewarded" as its unit.
    if (unit.empty()) unit = "test-" + name;
    // The creative counter is shared by the kinds: if an interstitial loads first and a rewarded
    // ad second, they get "test-creative-1" and "test-creative-2".
    return AdInfo(unit, "TestNetwork", "test-" + name + "-placement", name,
                  "test-creative-" + std::to_string(++creativeCount), kind == Kind::Banner ? 0.0005 : 0.01);
}

void TestAdsManager::Load(Kind kind) {
    Slot& slot = SlotOf(kind);
    // This failure is raised at once, within the caller's request, and leaves the slot unchanged,
    // so a later request can still succeed.
    if (!IsInitialized()) {
        AdErrorInfo error("The test ad SDK is not initialized yet.");
        Trace(std::string(KindName(static_cast<int>(kind))) + "_load_failed");
        if (kind == Kind::Interstitial) OnInterstitialLoadFailed(error);
        if (kind == Kind::Rewarded) OnRewardedAdLoadFailed(error);
        if (kind == Kind::Banner) OnBannerLoadFailed(error);
        return;
    }
    // A pending load is not doubled and an ad on screen keeps its slot. A Loaded slot does go back
    // to Loading, so that ad is not ready again until the new load completes.
    if (slot.state == AdState::Loading || slot.state == AdState::Showing) return;
    slot.state = AdState::Loading;
    After(loadDelay, [this, kind] { OnLoaded(kind); });
}

void TestAdsManager::OnLoaded(Kind kind) {
    Slot& slot = SlotOf(kind);
    if (slot.state != AdState::Loading) return;
    slot.state = AdState::Loaded;
    slot.info = MakeInfo(kind);
    Trace(std::string(KindName(static_cast<int>(kind))) + "_loaded", &slot.info);
    if (kind == Kind::Interstitial) OnInterstitialLoaded(slot.info);
    if (kind == Kind::Rewarded) OnRewardedAdLoaded(slot.info);
    if (kind == Kind::Banner) {
        OnBannerLoaded(slot.info);
        // Carries out a ShowBanner call that came before the banner was loaded.
        if (bannerWanted) PlaceBanner();
    }
}

void TestAdsManager::LoadInterstitial() {
    Load(Kind::Interstitial);
}
void TestAdsManager::LoadRewardedAd() {
    Load(Kind::Rewarded);
}
void TestAdsManager::LoadBanner() {
    Load(Kind::Banner);
}

void TestAdsManager::ShowInterstitial() {
    // An expanded banner also occupies fullScreen and blocks the interstitial. A loaded ad refused
    // for that reason stays Loaded and can be shown later.
    if (interstitial.state != AdState::Loaded || fullScreen) {
        Trace("interstitial_display_failed");
        OnInterstitialDisplayFailed(interstitial.info, AdErrorInfo("No interstitial is ready to be shown."));
        return;
    }
    ShowFullScreen(Kind::Interstitial);
}

void TestAdsManager::ShowRewardedAd() {
    if (rewarded.state != AdState::Loaded || fullScreen) {
        Trace("rewarded_display_failed");
        OnRewardedAdDisplayFailed(rewarded.info, AdErrorInfo("No rewarded ad is ready to be shown."));
        return;
    }
    ShowFullScreen(Kind::Rewarded);
}

void TestAdsManager::ShowFullScreen(Kind kind) {
    Slot& slot = SlotOf(kind);
    engine::GameObject* ad =
        fullScreenAdTemplate ? world().Instantiate(*fullScreenAdTemplate, &transform()) : nullptr;
    // The slot has not been touched yet, so the ad remains Loaded after this failure.
    if (!ad) {
        AdErrorInfo error("The test ad cannot be drawn: its template is missing.");
        Trace(std::string(KindName(static_cast<int>(kind))) + "_display_failed");
        if (kind == Kind::Interstitial) OnInterstitialDisplayFailed(slot.info, error);
        if (kind == Kind::Rewarded) OnRewardedAdDisplayFailed(slot.info, error);
        return;
    }
    fullScreen.Reset(ad);
    fullScreenKind = kind;
    // An expanded banner keeps its Loaded state, since the strip is still in place beneath it.
    if (kind != Kind::Banner) slot.state = AdState::Showing;
    if (auto* subtitle = ad->transform().Find("Subtitle")) {
        if (auto* text = subtitle->gameObject().GetComponent<engine::Text>())
            text->SetText(kind == Kind::Rewarded ? "Close it to collect your reward"
                          : kind == Kind::Banner ? "The banner, expanded"
                                                 : "Close it to go on");
    }
    if (auto* close = ButtonAt(*ad, "Close")) close->onClick.Add(this, [this] { CloseFullScreen(); });
    if (auto* background = ButtonAt(*ad, "Background"))
        background->onClick.Add(this, [this] {
            // The slot is looked up at the time of the press, through the kind now on screen.
            Slot& shown = SlotOf(fullScreenKind);
            Trace(std::string(KindName(static_cast<int>(fullScreenKind))) + "_clicked", &shown.info);
            if (fullScreenKind == Kind::Interstitial) OnInterstitialClicked(shown.info);
            if (fullScreenKind == Kind::Rewarded) OnRewardedAdClicked(shown.info);
            if (fullScreenKind == Kind::Banner) OnBannerClicked(shown.info);
        });
    if (kind == Kind::Interstitial) {
        Trace("interstitial_displayed", &slot.info);
        OnInterstitialDisplayed(slot.info);
    } else if (kind == Kind::Rewarded) {
        Trace("rewarded_displayed", &slot.info);
        OnRewardedAdDisplayed(slot.info);
        OnRewardedAdRevenuePaid(slot.info);
    }
}

void TestAdsManager::CloseFullScreen() {
    if (!fullScreen) return;
    world().Destroy(fullScreen.get());
    // Cleared before the raisers below run, so a handler that shows another ad is not refused
    // because of the one just closed.
    fullScreen.Reset();
    // The kind and info are copied because such a handler can change fullScreenKind, and the
    // remaining steps must still concern the closed ad.
    Kind kind = fullScreenKind;
    Slot& slot = SlotOf(kind);
    AdInfo info = slot.info;
    if (kind == Kind::Banner) {
        Trace("banner_collapsed", &info);
        OnBannerCollapsed(info);
        return;
    }
    slot.state = AdState::None;
    if (kind == Kind::Rewarded) {
        Trace("rewarded_reward", &info);
        OnRewardedAdReceivedReward(info);
        Trace("rewarded_hidden", &info);
        OnRewardedAdHidden(info);
        // If a handler has already asked for the next ad, the slot is Loading and this request
        // does nothing.
        if (Settings().AutoLoadRewardedAd()) LoadRewardedAd();
    } else {
        Trace("interstitial_hidden", &info);
        OnInterstitialHidden(info);
        if (Settings().AutoLoadInterstitial()) LoadInterstitial();
    }
}

void TestAdsManager::ShowBanner() {
    // The wish is remembered even when nothing is loaded; OnLoaded checks it later. This call does
    // not start a load itself.
    bannerWanted = true;
    if (banner.state == AdState::Loaded) PlaceBanner();
}

// The slot stays Loaded, so the next ShowBanner draws the same creative again without a new load.
// Clearing the wish also keeps a load still under way from drawing the banner.
void TestAdsManager::HideBanner() {
    bannerWanted = false;
    if (bannerObject) world().Destroy(bannerObject.get());
    bannerObject.Reset();
}

void TestAdsManager::PlaceBanner() {
    // A banner already on screen stays as it is, even when a newer load has replaced the slot's
    // info.
    if (bannerObject || !bannerTemplate) return;
    engine::GameObject* b = world().Instantiate(*bannerTemplate, &transform());
    if (!b) return;
    bannerObject.Reset(b);
    if (auto* strip = b->transform().Find("Banner")) {
        if (auto* image = strip->gameObject().GetComponent<engine::Image>())
            image->SetColor(Settings().BannerBackgroundColor());
    }
    if (auto* press = ButtonAt(*b, "Banner"))
        press->onClick.Add(this, [this] {
            // Presses on the strip are ignored while a full-screen ad is up, as there is only one
            // object to hold it.
            if (fullScreen) return;
            Trace("banner_clicked", &banner.info);
            OnBannerClicked(banner.info);
            Trace("banner_expanded", &banner.info);
            OnBannerExpanded(banner.info);
            ShowFullScreen(Kind::Banner);
        });
    Trace("banner_displayed", &banner.info);
    OnBannerRevenuePaid(banner.info);
}

void TestAdsManager::After(float seconds, std::function<void()> action) {
    // A delay of 1 second requested at clock 3.5 is due at 4.5. Negative delays count as zero, and
    // even those wait for an OnUpdate, so the action does not run inside the request.
    timers.emplace_back(clock + std::max(0.0f, seconds), std::move(action));
}

void TestAdsManager::OnUpdate() {
    // Unscaled time keeps loads going while the game's time scale is zero.
    clock += time().unscaledDeltaTime;
    // Actions may add timers: take the due ones out first.
    std::vector<std::function<void()>> due;
    for (auto it = timers.begin(); it != timers.end();) {
        // The small tolerance lets a timer run on its intended frame despite rounding in the
        // summed clock.
        if (it->first <= clock + 1e-9) {
            due.push_back(std::move(it->second));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Actions due in the same frame run in the order they were added, not by due time. Timers they
    // add wait for the next update.
    for (auto& action : due) action();
}

void TestAdsManager::OnDestroyed() {
    // Pending actions capture this object, so they are dropped with it.
    timers.clear();
}

void TestAdsManager::Trace(const std::string& what, const AdInfo* info) {
    engine::Json fields = {{"what", what}};
    if (info) fields["creative"] = info->CreativeId();
    world().trace().Write("ad", std::move(fields));
}

}  // namespace Quorvix::Advertisement

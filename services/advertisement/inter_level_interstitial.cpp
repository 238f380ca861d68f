/*
 * Decides at each level end whether an interstitial is due, by real time or by the number of
 * attempts. OnCreate connects the win and lose exits to CheckBetweenLevels and the ad's closing to
 * OnInterstitialHidden. Both measures start at the first frame and restart when an ad closes, not
 * when one is requested.
 */
#include "services/advertisement/inter_level_interstitial.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/state/game_state.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(InterLevelInterstitial, "InterLevelInterstitial") {
    type.Field("minDelayBetweenInterstitials", &InterLevelInterstitial::minDelayBetweenInterstitials)
        .Field("minLevelCompletionsBetweenInterstitials",
               &InterLevelInterstitial::minLevelCompletionsBetweenInterstitials);
}

float InterLevelInterstitial::RealTime() const {
    return static_cast<float>(time().unscaledTime);
}

void InterLevelInterstitial::OnCreate() {
    auto* gameflow = Framework::GameInstance::GameflowMgr();
    auto* win = gameflow ? gameflow->GetGameState<Framework::WinGameStateBase>(true) : nullptr;
    Debug::Assert(win != nullptr, "There is no win game state: won levels do not count toward interstitials.",
                  this);
    // Both exits lead to the same check, so a lost attempt counts like a won one.
    if (win) win->onExit.Add(this, &InterLevelInterstitial::CheckBetweenLevels);
    if (auto* lose = gameflow ? gameflow->GetGameState<Framework::LoseGameStateBase>(true) : nullptr)
        lose->onExit.Add(this, &InterLevelInterstitial::CheckBetweenLevels);

    adMgr.Reset(Framework::GameInstance::GetPersistentManager<AdvertisementManager>(true));
    if (adMgr)
        adMgr->onInterstitialHidden.Add(this, &InterLevelInterstitial::OnInterstitialHidden);
    else
        Debug::Log("No advertisement provider: no interstitial is shown between levels.", this);
}

void InterLevelInterstitial::OnFirstFrame() {
    // Starts the wait as if an ad had just closed, so the first one is held back too.
    lastInterstitialTimestamp = RealTime();
    completedLevelCountSinceLastInterstitial = 0;
}

void InterLevelInterstitial::CheckBetweenLevels() {
    // With the defaults of 60 seconds and 2 attempts, an end at 20 s raises the count to 1 and
    // returns; one at 45 s raises it to 2 and goes on. An end after 60 s goes on at once, without
    // counting.
    if (RealTime() - lastInterstitialTimestamp < minDelayBetweenInterstitials) {
        ++completedLevelCountSinceLastInterstitial;
        if (completedLevelCountSinceLastInterstitial < minLevelCompletionsBetweenInterstitials) return;
    }
    // If no ad is ready, nothing is reset, so the next level end can try again.
    if (adMgr && adMgr->IsInterstitialReady()) adMgr->ShowInterstitial();
}

void InterLevelInterstitial::OnInterstitialHidden(const AdInfo& /*info*/) {
    lastInterstitialTimestamp = RealTime();
    completedLevelCountSinceLastInterstitial = 0;
}

}  // namespace Quorvix::Advertisement

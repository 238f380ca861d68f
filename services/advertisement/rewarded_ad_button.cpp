/*
 * Links a UI button to the rewarded ad. OnCreate finds the manager and the button and connects the
 * click. Nothing here listens for an ad to load, so other code must call Enable() when one may be
 * ready, and again after a click.
 */
#include "services/advertisement/rewarded_ad_button.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(RewardedAdButton, "RewardedAdButton") {}

void RewardedAdButton::OnCreate() {
    adMgr.Reset(Framework::GameInstance::GetPersistentManager<AdvertisementManager>(true));
    if (!adMgr)
        Debug::Log("No advertisement provider: the rewarded-ad button stays as the scene left it.", this);
    button.Reset(GetComponent<engine::Button>());
    Debug::Assert(static_cast<bool>(button), "The rewarded-ad button needs a Button on its object.", this);
    if (button) button->onClick.Add(this, &RewardedAdButton::OnClick);
}

bool RewardedAdButton::Enable() {
    // The result depends on the ad alone; the button is touched only if there is one.
    bool ready = adMgr && adMgr->IsRewardedAdReady();
    if (ready && button) button->SetInteractable(true);
    TraceState(ready);
    return ready;
}

void RewardedAdButton::Disable() {
    if (button) button->SetInteractable(false);
    // Readiness is asked for separately, so the trace can show an ad that is ready behind a
    // disabled button.
    TraceState(adMgr && adMgr->IsRewardedAdReady());
}

void RewardedAdButton::TraceState(bool ready) {
    // Reads the button's actual state, which Enable() leaves unchanged when no ad is ready.
    world().trace().Write("rewarded_button",
                          {{"interactable", button && button->IsInteractable()}, {"ready", ready}});
}

void RewardedAdButton::OnClick() {
    if (adMgr) adMgr->ShowRewardedAd();
    // Runs whether or not an ad was shown, so one click cannot be followed by another before the
    // next Enable().
    Disable();
}

}  // namespace Quorvix::Advertisement

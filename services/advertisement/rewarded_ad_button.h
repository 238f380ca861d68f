// Turns the UI button on its object into a button that shows a rewarded ad: Enable() makes it
// interactable only while a rewarded ad is ready; a click shows the ad and disables the button.
// The reward itself is the provider's and its listeners' business. Inert without a provider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "services/advertisement/advertisement_manager.h"

namespace Quorvix::Advertisement {

class RewardedAdButton : public engine::Component {
    ENGINE_OBJECT(RewardedAdButton, engine::Component)

    // Interactable when a rewarded ad is ready (true); otherwise false and the button as it was.
    bool Enable();
    void Disable();

protected:
    void OnCreate() override;

private:
    void OnClick();
    void TraceState(bool ready);

    engine::Ref<engine::Button> button;
    engine::Ref<AdvertisementManager> adMgr;
};

}  // namespace Quorvix::Advertisement

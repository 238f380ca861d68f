// Shows an interstitial when a level attempt ends (the win or the lose state is left), once
// enough real time has passed or enough attempts have ended since the last interstitial closed.
//
// Without an advertisement provider it does nothing (and says so once, on creation).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/advertisement/advertisement_manager.h"

namespace Quorvix::Advertisement {

class InterLevelInterstitial : public engine::Component {
    ENGINE_OBJECT(InterLevelInterstitial, engine::Component)

    uint32_t CompletedLevelCountSinceLastInterstitial() const {
        return completedLevelCountSinceLastInterstitial;
    }
    float LastInterstitialTimestamp() const { return lastInterstitialTimestamp; }

    // Seconds.
    float minDelayBetweenInterstitials = 60;
    uint32_t minLevelCompletionsBetweenInterstitials = 2;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void CheckBetweenLevels();
    void OnInterstitialHidden(const AdInfo& info);
    // Real seconds since the start, not slowed or stopped by the time scale.
    float RealTime() const;

    float lastInterstitialTimestamp = 0;
    uint32_t completedLevelCountSinceLastInterstitial = 0;
    engine::Ref<AdvertisementManager> adMgr;
};

}  // namespace Quorvix::Advertisement

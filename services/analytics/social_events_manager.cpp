/*
 * Starts the social SDK and logs completed levels as app events. The privacy step and a resume
 * both lead to Initialize, whose callback activates the app or logs an error.
 */
#include "services/analytics/social_events_manager.h"

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(SocialEventsManager, "SocialEventsManager") {}

sdk::SocialSdk& SocialEventsManager::Sdk() {
    if (!sdk_) sdk_ = std::make_unique<sdk::SocialSdk>(world());
    return *sdk_;
}

void SocialEventsManager::Initialize() {
    // The flag covers the wait for the callback, so a resume during it starts no second
    // initialization.
    if (initializing || Sdk().IsInitialized()) return;
    initializing = true;
    // The callback holds a reference and tests it, because this object may be gone by then.
    Sdk().Init([ref = Self<SocialEventsManager>()] {
        if (ref) ref->OnInitComplete();
    });
}

void SocialEventsManager::OnInitComplete() {
    initializing = false;
    if (Sdk().IsInitialized())
        Sdk().ActivateApp();
    else
        Debug::LogError("Failed to initialize the social SDK.", this);
}

void SocialEventsManager::OnApplicationPause(bool paused) {
    if (paused) return;
    if (Sdk().IsInitialized())
        Sdk().ActivateApp();
    else
        Initialize();
}

void SocialEventsManager::OnLevelCompleted(const Level* level, float score) {
    Sdk().LogAppEvent("fb_mobile_level_achieved", std::nullopt,
                      {{"fb_level", GetLevelName(level)}, {"fb_score", ScoreText(score)}});
}

}  // namespace Quorvix::Analytics

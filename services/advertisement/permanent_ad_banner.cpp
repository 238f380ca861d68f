/*
 * Requests a banner once the manager is ready and again after each collapse. The load and collapse
 * listeners are added before the first request, so a load that finishes at once is still heard.
 */
#include "services/advertisement/permanent_ad_banner.h"

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(PermanentAdBanner, "PermanentAdBanner") {}

void PermanentAdBanner::OnFirstFrame() {
    adMgr.Reset(Framework::GameInstance::GetPersistentManager<AdvertisementManager>(true));
    if (!adMgr) {
        Debug::Log("No advertisement provider: no banner is shown.", this);
        return;
    }
    adMgr->onBannerLoaded.Add(this, [this](const AdInfo&) {
        // Checked again because the callback runs later, when the manager may be gone.
        if (adMgr) adMgr->ShowBanner();
    });
    adMgr->onBannerCollapsed.Add(this, [this](const AdInfo&) { RequestBanner(); });
    // A manager that is already initialized will not raise onInitialized for a late listener.
    if (adMgr->IsInitialized())
        RequestBanner();
    else
        adMgr->onInitialized.Add(this, &PermanentAdBanner::RequestBanner);
}

void PermanentAdBanner::RequestBanner() {
    if (!adMgr) return;
    adMgr->LoadBanner();
    adMgr->ShowBanner();
}

}  // namespace Quorvix::Advertisement

// Keeps a banner on screen for as long as it exists: loads and shows one once the advertisement
// manager is ready, shows each banner that finishes loading, and loads and shows again whenever
// an expanded banner collapses. Nothing hides the banner. Inert without an advertisement provider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/advertisement/advertisement_manager.h"

namespace Quorvix::Advertisement {

class PermanentAdBanner : public engine::Component {
    ENGINE_OBJECT(PermanentAdBanner, engine::Component)

protected:
    void OnFirstFrame() override;

private:
    void RequestBanner();

    engine::Ref<AdvertisementManager> adMgr;
};

}  // namespace Quorvix::Advertisement

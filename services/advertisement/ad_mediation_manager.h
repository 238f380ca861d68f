// Stands where the ad-mediation provider would be in a build that has one: it removes itself the
// moment it is created, so no advertisement manager is registered in its place.
#pragma once

#include <memory>

#include "modules/timing/destroy_on_awake.h"
#include "services/third_party/third_party_sdk.h"

namespace Quorvix::Advertisement {

class AdMediationManager : public Modules::DestroyOnAwake {
    ENGINE_OBJECT(AdMediationManager, Modules::DestroyOnAwake)

    std::shared_ptr<ThirdParty::AdMediationSDK> settings;
};

}  // namespace Quorvix::Advertisement

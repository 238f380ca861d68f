// Stands where the consent provider that works through the ad-mediation SDK would be: it removes
// itself the moment it is created, so no privacy manager is registered and every dependant starts
// on its own first frame.
#pragma once

#include "modules/timing/destroy_on_awake.h"

namespace Quorvix::Privacy {

class AdMediationPrivacyManager : public Modules::DestroyOnAwake {
    ENGINE_OBJECT(AdMediationPrivacyManager, Modules::DestroyOnAwake)
};

}  // namespace Quorvix::Privacy

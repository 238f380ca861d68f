/*
 * Registers the type and exposes its SDK settings to the engine as "settings".
 */
#include "services/advertisement/ad_mediation_manager.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(AdMediationManager, "AdMediationManager") {
    type.Field("settings", &AdMediationManager::settings);
}

}  // namespace Quorvix::Advertisement

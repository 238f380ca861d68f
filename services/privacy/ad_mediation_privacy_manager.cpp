/*
 * Registers the type under its name, with no fields of its own.
 */
#include "services/privacy/ad_mediation_privacy_manager.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Privacy {

ENGINE_DEFINE_TYPE(AdMediationPrivacyManager, "AdMediationPrivacyManager") {}

}  // namespace Quorvix::Privacy

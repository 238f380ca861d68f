/*
 * Registers the manager and the two records its events carry, and holds the step that marks the
 * manager ready once a provider's SDK has started.
 */
#include "services/advertisement/advertisement_manager.h"

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"

namespace Quorvix::Advertisement {

ENGINE_DEFINE_TYPE(AdInfo, "AdInfo") {
    type.Field("adUnitId", &AdInfo::adUnitId)
        .Field("networkName", &AdInfo::networkName)
        .Field("networkPlacement", &AdInfo::networkPlacement)
        .Field("placement", &AdInfo::placement)
        .Field("creativeId", &AdInfo::creativeId)
        .Field("revenue", &AdInfo::revenue);
}

ENGINE_DEFINE_TYPE(AdErrorInfo, "AdErrorInfo") {
    type.Field("message", &AdErrorInfo::message);
}

// No fields are registered: the ready flag and the events are not exposed through the type.
ENGINE_DEFINE_TYPE(AdvertisementManager, "AdvertisementManager") {}

void AdvertisementManager::OnInitialized() {
    Debug::Assert(
        !isInitialized,
        "This method should only be called once when the advertisement manager gets initialized the "
        "first time.",
        this);
    // Set before the event, so that a listener asking IsInitialized() gets true.
    isInitialized = true;
    onInitialized.Raise();
}

}  // namespace Quorvix::Advertisement

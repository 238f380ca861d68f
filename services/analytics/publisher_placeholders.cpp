/*
 * Defines the engine types of three placeholders without fields; their behaviour comes from the
 * DestroyOnAwake base.
 */
#include "services/analytics/publisher_placeholders.h"

#include "engine/core/type_builder.h"

namespace Quorvix::Analytics {

ENGINE_DEFINE_TYPE(PublisherSDKPlaceholder, "PublisherSDKPlaceholder") {}
ENGINE_DEFINE_TYPE(PublisherAnalyticsPlaceholder, "PublisherAnalyticsPlaceholder") {}
ENGINE_DEFINE_TYPE(PublisherMediationPlaceholder, "PublisherMediationPlaceholder") {}

}  // namespace Quorvix::Analytics

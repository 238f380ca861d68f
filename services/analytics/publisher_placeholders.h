// Stand where the publishers' SDK managers would be: each removes itself the moment it is created
// and does nothing else.
#pragma once

#include "modules/timing/destroy_on_awake.h"

namespace Quorvix::Analytics {

class PublisherSDKPlaceholder : public Modules::DestroyOnAwake {
    ENGINE_OBJECT(PublisherSDKPlaceholder, Modules::DestroyOnAwake)
};

class PublisherAnalyticsPlaceholder : public Modules::DestroyOnAwake {
    ENGINE_OBJECT(PublisherAnalyticsPlaceholder, Modules::DestroyOnAwake)
};

class PublisherMediationPlaceholder : public Modules::DestroyOnAwake {
    ENGINE_OBJECT(PublisherMediationPlaceholder, Modules::DestroyOnAwake)
};

}  // namespace Quorvix::Analytics

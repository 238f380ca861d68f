// Local stand-in for the social SDK's app events: events go to the "social" outbox.
//
// Initialisation completes at once (there is no network); a test can make it fail to see the
// caller's retry path.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/analytics/analytics_channel.h"

namespace sdk {

class SocialSdk {
public:
    static constexpr const char* kService = "social";
    static constexpr const char* kActivateAppEvent = "activate_app";

    explicit SocialSdk(engine::World& world) : channel_(world, kService) {}

    bool IsInitialized() const { return initialized_; }
    // Calls `onInitComplete` once the attempt is over; IsInitialized says how it went.
    void Init(std::function<void()> onInitComplete);
    // Reports that the app was activated (an "activate_app" event).
    bool ActivateApp();
    // Queues an app event; `valueToSum` is recorded when given. True once it is on disk.
    bool LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const std::map<std::string, engine::Json>& parameters);

    // Makes the following initialisations fail (tests).
    void SetInitializationFails(bool fails) { initializationFails_ = fails; }
    AnalyticsChannel& channel() { return channel_; }

private:
    AnalyticsChannel channel_;
    bool initialized_ = false;
    bool initializationFails_ = false;
};

}  // namespace sdk

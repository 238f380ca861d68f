/*
 * Passes activation and app events to the channel as JSON objects and returns its answer; neither
 * call consults initialized_.
 */
#include "sdk/analytics/social_sdk.h"

namespace sdk {

void SocialSdk::Init(std::function<void()> onInitComplete) {
    // Set before the callback runs, so that the callback can already read the outcome from
    // IsInitialized().
    initialized_ = !initializationFails_;
    if (onInitComplete) onInitComplete();
}

bool SocialSdk::ActivateApp() {
    return channel_.Send(kActivateAppEvent, engine::Json::object());
}

bool SocialSdk::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                            const std::map<std::string, engine::Json>& parameters) {
    engine::Json params = engine::Json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    // Written after the caller's parameters, so it replaces one with the same key.
    if (valueToSum) params["_valueToSum"] = *valueToSum;
    return channel_.Send(logEvent, std::move(params));
}

}  // namespace sdk

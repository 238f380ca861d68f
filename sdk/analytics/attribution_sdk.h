// Local stand-in for the install-attribution SDK: events go to the "attribution" outbox.
//
// The developer key and the store app id are held only to know that the SDK was initialised;
// they are never logged, traced or written to the outbox.
#pragma once

#include <map>
#include <string>

#include "sdk/analytics/analytics_channel.h"

namespace sdk {

// Receives the attribution callbacks (the stand-in has no network and never calls them itself).
class ConversionReceiver {
public:
    virtual ~ConversionReceiver() = default;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionSdk {
public:
    static constexpr const char* kService = "attribution";

    explicit AttributionSdk(engine::World& world) : channel_(world, kService) {}

    void SetDebugMode(bool enabled) { debug_ = enabled; }
    void InitSdk(const std::string& devKey, const std::string& appId, ConversionReceiver* receiver);
    void StartSdk() { started_ = true; }
    // Queues the event; true once it is on disk.
    bool SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);
    // The SDK's own log: a line on the platform log in debug mode only.
    void AFLog(const std::string& tag, const std::string& text) const;
    // A callback's JSON object as a map of texts; anything else gives an empty map.
    static std::map<std::string, std::string> CallbackStringToDictionary(const std::string& json);

    bool IsDebug() const { return debug_; }
    bool IsInitialized() const { return initialized_; }
    bool IsStarted() const { return started_; }
    ConversionReceiver* Receiver() const { return receiver_; }
    AnalyticsChannel& channel() { return channel_; }

private:
    AnalyticsChannel channel_;
    bool debug_ = false;
    bool initialized_ = false;
    bool started_ = false;
    bool hasDevKey_ = false;
    ConversionReceiver* receiver_ = nullptr;
};

}  // namespace sdk

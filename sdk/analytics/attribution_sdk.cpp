/*
 * Holds the set-up flags and the callback receiver, and turns string maps into events on the
 * channel. SendEvent consults none of the flags.
 */
#include "sdk/analytics/attribution_sdk.h"

#include "engine/core/log.h"

namespace sdk {

void AttributionSdk::InitSdk(const std::string& devKey, const std::string& /*appId*/,
                             ConversionReceiver* receiver) {
    initialized_ = true;
    // Only whether the key was empty is kept. The receiver is stored as a plain pointer that this
    // class never deletes.
    hasDevKey_ = !devKey.empty();
    receiver_ = receiver;
    if (debug_ && !hasDevKey_) engine::log::Info("attribution: initialised without a developer key");
}

bool AttributionSdk::SendEvent(const std::string& eventName,
                               const std::map<std::string, std::string>& eventValues) {
    engine::Json params = engine::Json::object();
    for (const auto& [key, value] : eventValues) params[key] = value;
    return channel_.Send(eventName, std::move(params));
}

void AttributionSdk::AFLog(const std::string& tag, const std::string& text) const {
    if (debug_) engine::log::Info("attribution [" + tag + "] " + text);
}

std::map<std::string, std::string> AttributionSdk::CallbackStringToDictionary(const std::string& json) {
    std::map<std::string, std::string> values;
    // With exceptions off, malformed text gives a discarded value, which the next test turns into
    // an empty map.
    engine::Json j = engine::Json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return values;
    // Strings are taken without quotes and other values as compact JSON: {"a":"x","n":3} gives a =
    // x and n = 3, both as text. The replace handler keeps invalid UTF-8 from throwing.
    for (auto it = j.begin(); it != j.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>()
                                           : it->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    return values;
}

}  // namespace sdk

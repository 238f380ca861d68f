// What the advertisement manager's events say about an ad and about a failure.
#pragma once

#include <string>

#include "engine/core/type_info.h"

namespace Quorvix::Advertisement {

// Describes one ad to the listeners of the manager's events, which receive it by const reference.
class AdInfo {
    ENGINE_RECORD(AdInfo)
    AdInfo() = default;
    // Inside each initialiser the inner name is the parameter, which hides the field of the same
    // name.
    AdInfo(std::string adUnitId, std::string networkName, std::string networkPlacement, std::string placement,
           std::string creativeId, double revenue)
        : adUnitId(std::move(adUnitId)),
          networkName(std::move(networkName)),
          networkPlacement(std::move(networkPlacement)),
          placement(std::move(placement)),
          creativeId(std::move(creativeId)),
          revenue(revenue) {}

    // The string accessors return references into this object, so a listener that keeps a text for
    // later must copy it.
    const std::string& AdUnitId() const { return adUnitId; }
    const std::string& NetworkName() const { return networkName; }
    const std::string& NetworkPlacement() const { return networkPlacement; }
    const std::string& Placement() const { return placement; }
    const std::string& CreativeId() const { return creativeId; }
    double Revenue() const { return revenue; }

    // The type definition in advertisement_manager.cpp takes pointers to these fields.
    std::string adUnitId;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeId;
    double revenue = 0;
};

class AdErrorInfo {
    ENGINE_RECORD(AdErrorInfo)
    AdErrorInfo() = default;
    // Explicit, so that a bare string does not silently turn into an error.
    explicit AdErrorInfo(std::string message) : message(std::move(message)) {}

    const std::string& Message() const { return message; }

    std::string message;
};

}  // namespace Quorvix::Advertisement

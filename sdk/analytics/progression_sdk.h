// Local stand-in for the game-analytics SDK's progression events: events go to the
// "progression" outbox as {"name": "progression", "params": {"status", "progression", "score"?}}.
#pragma once

#include <optional>
#include <string>

#include "sdk/analytics/analytics_channel.h"

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

class ProgressionSdk {
public:
    static constexpr const char* kService = "progression";
    static constexpr const char* kProgressionEvent = "progression";

    explicit ProgressionSdk(engine::World& world) : channel_(world, kService) {}

    // Its keys would come from its own settings; the stand-in needs none.
    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }
    bool AddProgressionEvent(ProgressionStatus status, const std::string& progression);
    bool AddProgressionEvent(ProgressionStatus status, const std::string& progression, int score);

    AnalyticsChannel& channel() { return channel_; }

private:
    bool Send(ProgressionStatus status, const std::string& progression, std::optional<int> score);

    AnalyticsChannel channel_;
    bool initialized_ = false;
};

}  // namespace sdk

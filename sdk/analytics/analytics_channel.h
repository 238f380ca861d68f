// What the three analytics stand-ins share: the outbox their events go to, and the trace line
// ("analytics") each event also gets. A service's keys never pass through here.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/type_info.h"
#include "sdk/outbox/event_outbox.h"

namespace engine {
class World;
}

namespace sdk {

// The outbox file of `service` under the world's data folder ("outbox/<service>.jsonl"), or an
// empty path (events kept in memory) when the world keeps its preferences in memory.
std::filesystem::path OutboxFileFor(const engine::World& world, const std::string& service);

class AnalyticsChannel {
public:
    AnalyticsChannel(engine::World& world, std::string service);

    // Queues one event; true once it is on disk. Drops for the cap and failures are logged.
    bool Send(const std::string& name, engine::Json params);

    // Where queued events are offered after each send; the default sends nothing and leaves them
    // queued (there is no network here). Events the uploader delivers leave the outbox.
    void SetUploader(std::unique_ptr<OutboxUploader> uploader);

    const std::string& service() const { return service_; }
    EventOutbox& outbox() { return outbox_; }
    const EventOutbox& outbox() const { return outbox_; }

private:
    engine::World& world_;
    std::string service_;
    EventOutbox outbox_;
    std::unique_ptr<OutboxUploader> uploader_;
};

}  // namespace sdk

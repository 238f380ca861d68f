/*
 * Takes each event of one service through three steps: append it to the outbox, write a trace line
 * whether or not that worked, then flush the outbox if the event was queued and an uploader is
 * set.
 */
#include "sdk/analytics/analytics_channel.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"

namespace sdk {

std::filesystem::path OutboxFileFor(const engine::World& world, const std::string& service) {
    const auto* prefs = world.Get<engine::Preferences>();
    if (!prefs || prefs->filePath().empty()) return {};
    // Preferences at data/prefs.json and the service "attribution" give
    // data/outbox/attribution.jsonl.
    return prefs->filePath().parent_path() / "outbox" / (service + ".jsonl");
}

// The outbox path is built from the member service_, as the parameter has already been moved from;
// this relies on service_ being declared before outbox_.
AnalyticsChannel::AnalyticsChannel(engine::World& world, std::string service)
    : world_(world), service_(std::move(service)), outbox_(OutboxFileFor(world, service_)) {
    if (outbox_.droppedOnOpen() > 0)
        engine::log::Warning(service_ + " analytics: " + std::to_string(outbox_.droppedOnOpen()) +
                             " incomplete line(s) of " + outbox_.file().string() + " were dropped.");
    if (!outbox_.lastError().empty()) engine::log::Warning(service_ + " analytics: " + outbox_.lastError());
}

void AnalyticsChannel::SetUploader(std::unique_ptr<OutboxUploader> uploader) {
    uploader_ = std::move(uploader);
}

bool AnalyticsChannel::Send(const std::string& name, engine::Json params) {
    // Copied because `params` is moved into the outbox on the next line, while the trace below
    // still needs the values.
    engine::Json traced = params;
    AppendResult result = outbox_.Append(service_, name, std::move(params));
    if (result.droppedOldest > 0)
        engine::log::Warning(service_ + " analytics: the outbox is full; the " +
                             std::to_string(result.droppedOldest) + " oldest event(s) were dropped.");
    if (!result.queued)
        engine::log::Error(service_ + " analytics: event '" + name + "' not queued: " + result.error);
    world_.trace().Write("analytics", {{"service", service_},
                                       {"name", name},
                                       {"params", std::move(traced)},
                                       {"queued", result.queued},
                                       {"dropped", result.droppedOldest}});
    // The return value speaks of queuing only; the outcome of the flush does not change it.
    if (result.queued && uploader_) outbox_.Flush(*uploader_);
    return result.queued;
}

}  // namespace sdk

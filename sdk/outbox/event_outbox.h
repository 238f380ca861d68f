// The durable outbox of an analytics stand-in: every event an SDK is asked to send is appended as
// one JSON line to a file under the data folder, and counts as queued only once it is on disk.
//
//   {"id":"5f1c0e9a2b7d4c31-1","service":"progression","name":"progression",
//    "params":{"status":"start","progression":"Level_1"},"timestamp":1766500000000}
//
// A line is whole when it ends with a newline and parses as such an object. Reading keeps the
// whole lines in order and drops the rest (a torn last line from a crash mid-write, or damage),
// counting them. Opening an outbox whose file ends in a torn line rewrites it without that line,
// so that the next append starts on a line of its own. The file has a size cap: an append that
// would pass it first drops the oldest lines, and says how many.
//
// Nothing here knows any service's keys; callers must never put one into the parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.h"

namespace sdk {

struct OutboxEvent {
    std::string id;
    std::string service;
    std::string name;
    engine::Json params = engine::Json::object();
    // Milliseconds since the Unix epoch, when the event was queued.
    int64_t timestamp = 0;

    engine::Json ToJson() const;
};

struct OutboxReadResult {
    // The whole lines, in file order.
    std::vector<OutboxEvent> events;
    // Lines that were not whole (a torn tail or a damaged line) and were left out.
    size_t droppedLines = 0;
    // Whether the last line lacked its newline (an interrupted append).
    bool tornTail = false;
    // Bytes of the whole lines, from the start up to the end of the last whole line.
    size_t wholeBytes = 0;
    // Why the file could not be read; empty otherwise (a missing file is an empty outbox).
    std::string error;
};

// Reads outbox text; never throws, whatever the bytes.
OutboxReadResult ParseOutbox(std::string_view bytes);
// Reads an outbox file; an unreadable file gives no events and says why in `error`.
OutboxReadResult ReadOutboxFile(const std::filesystem::path& file);

// Where delivered events would go. There is no network here: the default sends nothing.
class OutboxUploader {
public:
    virtual ~OutboxUploader() = default;
    // Offers the pending events, oldest first; returns how many of the first ones were delivered.
    virtual size_t Upload(const std::vector<OutboxEvent>& pending) = 0;
};

class NoUploader final : public OutboxUploader {
public:
    size_t Upload(const std::vector<OutboxEvent>&) override { return 0; }
};

struct AppendResult {
    // True once the line is on disk (or in memory, for an outbox without a file).
    bool queued = false;
    std::string id;
    // Oldest lines removed to keep the file under its cap before this append.
    size_t droppedOldest = 0;
    std::string error;
};

class EventOutbox {
public:
    static constexpr size_t kDefaultMaxBytes = 1 << 20;

    // An outbox kept in `file`; an empty path keeps the events in memory only.
    explicit EventOutbox(std::filesystem::path file, size_t maxBytes = kDefaultMaxBytes);

    AppendResult Append(std::string_view service, std::string_view name, engine::Json params);

    // What is queued now (the file read back, or the events kept in memory).
    OutboxReadResult Read() const;
    // Offers the queued events to `uploader` and removes the ones it delivered.
    size_t Flush(OutboxUploader& uploader);

    const std::filesystem::path& file() const { return file_; }
    size_t maxBytes() const { return maxBytes_; }
    // Lines dropped since this outbox was opened: the torn tail found on opening, and the oldest
    // lines removed for the cap.
    size_t droppedOnOpen() const { return droppedOnOpen_; }
    size_t droppedForCap() const { return droppedForCap_; }
    // The last write problem, or empty.
    const std::string& lastError() const { return lastError_; }

private:
    void Open();
    std::string RewriteWith(const std::vector<OutboxEvent>& events, std::string_view extraLine);
    std::string NextId();

    std::filesystem::path file_;
    size_t maxBytes_;
    size_t sizeOnDisk_ = 0;
    std::vector<OutboxEvent> memory_;
    std::string runToken_;
    uint64_t sequence_ = 0;
    size_t droppedOnOpen_ = 0;
    size_t droppedForCap_ = 0;
    std::string lastError_;
};

}  // namespace sdk

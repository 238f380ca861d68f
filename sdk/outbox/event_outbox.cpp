/*
 * Keeps a queue of events that Append extends at the end and Flush shortens from the front. With a
 * file, Line writes each event and ParseOutbox reads it back, so the two must agree on the format.
 * sizeOnDisk_ follows the file's size and decides in Append between adding one line and rewriting
 * the file; Open measures it and successful writes update it, so it does not see what another
 * writer adds. RewriteWith replaces the whole file for repair, the cap and Flush. With an empty
 * path memory_ takes the file's place and the cap is not applied.
 */
#include "sdk/outbox/event_outbox.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/prefs/append_file.h"
#include "engine/prefs/atomic_file.h"

namespace sdk {

namespace {

// Accepts an object only if all five keys have the right type and the id is not empty; extra keys
// are ignored. On false, `out` may be half filled and must be thrown away.
bool FromJson(const engine::Json& j, OutboxEvent& out) {
    if (!j.is_object()) return false;
    auto text = [&j](const char* key, std::string& into) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    if (!text("id", out.id) || !text("service", out.service) || !text("name", out.name)) return false;
    auto params = j.find("params");
    auto timestamp = j.find("timestamp");
    if (params == j.end() || !params->is_object()) return false;
    if (timestamp == j.end() || !timestamp->is_number_integer()) return false;
    out.params = *params;
    out.timestamp = timestamp->get<int64_t>();
    return !out.id.empty();
}

// The compact dump escapes newlines inside strings, so the added one is the only newline and one
// event stays one line.
std::string Line(const OutboxEvent& event) {
    // Invalid UTF-8 in a parameter becomes a replacement character rather than an exception.
    return event.ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
}

int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string RandomToken() {
    std::random_device device;
    // The clock is mixed in so that the token does not rest on the random device alone.
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Sixteen hex digits, padded with zeros, and the terminator.
    char buffer[17];
    std::snprintf(buffer, sizeof(buffer), "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace

engine::Json OutboxEvent::ToJson() const {
    engine::Json j = engine::Json::object();
    j["id"] = id;
    j["service"] = service;
    j["name"] = name;
    // Anything but an object becomes {}, because FromJson would reject the line when it is read
    // back.
    j["params"] = params.is_object() ? params : engine::Json::object();
    j["timestamp"] = timestamp;
    return j;
}

// Only a newline ends a line, so a tail without one is dropped even if it would parse. For a good
// line of 80 bytes with its newline, then a damaged line, then a torn one, the result has one
// event, droppedLines 2, tornTail true and wholeBytes 80.
OutboxReadResult ParseOutbox(std::string_view bytes) {
    OutboxReadResult result;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            result.tornTail = true;
            ++result.droppedLines;
            break;
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        engine::Json j = engine::Json::parse(line, nullptr, /*allow_exceptions=*/false);
        OutboxEvent event;
        if (!j.is_discarded() && FromJson(j, event)) {
            result.events.push_back(std::move(event));
            // An offset in the input rather than a sum, so damaged lines ahead of a later good one
            // are included.
            result.wholeBytes = start;
        } else {
            ++result.droppedLines;
        }
    }
    return result;
}

OutboxReadResult ReadOutboxFile(const std::filesystem::path& file) {
    std::string bytes;
    std::string error;
    // An exception while reading is turned into the same error text as a failure that is returned.
    try {
        error = engine::ReadWholeFile(file, bytes);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        OutboxReadResult result;
        result.error = file.string() + ": " + error;
        return result;
    }
    return ParseOutbox(bytes);
}

EventOutbox::EventOutbox(std::filesystem::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), runToken_(RandomToken()) {
    Open();
}

// Runs on construction and again after a failed append, to measure the file afresh and repair it.
// If the file cannot be read, the recorded size stays as it was.
void EventOutbox::Open() {
    if (file_.empty()) return;
    std::string bytes;
    std::string error = engine::ReadWholeFile(file_, bytes);
    if (!error.empty()) {
        lastError_ = file_.string() + ": " + error;
        return;
    }
    sizeOnDisk_ = bytes.size();
    OutboxReadResult read = ParseOutbox(bytes);
    if (read.droppedLines == 0) return;
    // Added rather than assigned, because a failed append can bring further repairs.
    droppedOnOpen_ += read.droppedLines;
    // Keep only whole lines, so that the next append does not glue itself to a torn one.
    if (std::string rewrite = RewriteWith(read.events, {}); !rewrite.empty()) lastError_ = rewrite;
}

// Writes the events and then `extraLine`, which must already end in a newline. Returns an empty
// string on success; on failure sizeOnDisk_ keeps its earlier value.
std::string EventOutbox::RewriteWith(const std::vector<OutboxEvent>& events, std::string_view extraLine) {
    std::string contents;
    for (const auto& e : events) contents += Line(e);
    contents += extraLine;
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error = engine::WriteFileAtomically(file_, contents);
    if (error.empty()) sizeOnDisk_ = contents.size();
    return error.empty() ? std::string() : file_.string() + ": " + error;
}

// The token separates runs and the counter separates events within one. A number is used up even
// when its append fails.
std::string EventOutbox::NextId() {
    return runToken_ + "-" + std::to_string(++sequence_);
}

AppendResult EventOutbox::Append(std::string_view service, std::string_view name, engine::Json params) {
    AppendResult result;
    OutboxEvent event;
    event.id = NextId();
    event.service = std::string(service);
    event.name = std::string(name);
    event.params = params.is_object() ? std::move(params) : engine::Json::object();
    event.timestamp = NowMilliseconds();
    result.id = event.id;
    if (file_.empty()) {
        memory_.push_back(std::move(event));
        result.queued = true;
        return result;
    }
    std::string line = Line(event);
    // Checked before anything is removed: an event that can never fit must not push out older
    // ones.
    if (line.size() > maxBytes_) {
        result.error = "the event is larger than the outbox cap of " + std::to_string(maxBytes_) + " bytes";
        lastError_ = result.error;
        return result;
    }
    if (sizeOnDisk_ + line.size() > maxBytes_) {
        OutboxReadResult read = ReadOutboxFile(file_);
        // What cannot be read back cannot be kept: rewriting now would replace queued events.
        if (!read.error.empty()) {
            result.error = read.error;
            lastError_ = result.error;
            return result;
        }
        // Room for a quarter of the cap, so that a full outbox is not rewritten on every event.
        size_t keepBudget = maxBytes_ - maxBytes_ / 4;
        // Sizes are taken from Line, since that is what RewriteWith writes. With a cap of 1000, a
        // new line of 200 and three old ones of 300, the total is 1100 and the budget 750;
        // dropping two leaves 500. A line above the budget but within the cap drops every old
        // event and is still written.
        size_t total = line.size();
        for (const auto& e : read.events) total += Line(e).size();
        size_t first = 0;
        while (first < read.events.size() && total > keepBudget) total -= Line(read.events[first++]).size();
        std::vector<OutboxEvent> kept(read.events.begin() + static_cast<long>(first), read.events.end());
        std::string error = RewriteWith(kept, line);
        if (!error.empty()) {
            result.error = error;
            lastError_ = error;
            return result;
        }
        // Damaged lines count too, because the rewrite leaves them out.
        result.droppedOldest = first + read.droppedLines;
        droppedForCap_ += result.droppedOldest;
        result.queued = true;
        return result;
    }
    std::string error = engine::AppendFileDurably(file_, line);
    if (!error.empty()) {
        result.error = file_.string() + ": " + error;
        lastError_ = result.error;
        // Part of the line may have reached the file; start the next append on a line of its own.
        Open();
        return result;
    }
    sizeOnDisk_ += line.size();
    result.queued = true;
    return result;
}

OutboxReadResult EventOutbox::Read() const {
    if (file_.empty()) {
        OutboxReadResult result;
        result.events = memory_;
        return result;
    }
    return ReadOutboxFile(file_);
}

// Upload must not append to this outbox: what remains is worked out from the list read before the
// call, and writing it back would erase the newcomer.
size_t EventOutbox::Flush(OutboxUploader& uploader) {
    OutboxReadResult read = Read();
    if (read.events.empty()) return 0;
    // Clamped, so that a count above the number offered cannot move the iterator past the end.
    size_t delivered = std::min(uploader.Upload(read.events), read.events.size());
    if (delivered == 0) return 0;
    std::vector<OutboxEvent> rest(read.events.begin() + static_cast<long>(delivered), read.events.end());
    if (file_.empty()) {
        memory_ = std::move(rest);
        return delivered;
    }
    std::string error = RewriteWith(rest, {});
    // The delivered events are still in the file, so the result is 0 and the next Flush offers
    // them again under the same ids.
    if (!error.empty()) {
        lastError_ = error;
        return 0;
    }
    return delivered;
}

}  // namespace sdk

// The analytics outbox: any bytes read as an outbox give whole events and a count of the rest,
// never an exception. The events read survive a write and a second read unchanged, and an outbox
// opened on the bytes keeps them and adds the next event after them (or, over its size cap, keeps
// the newest ones and the new event last).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "sdk/outbox/event_outbox.h"

namespace {

bool SameEvents(const std::vector<sdk::OutboxEvent>& a, const std::vector<sdk::OutboxEvent>& b,
                size_t count) {
    if (a.size() < count || b.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (a[i].ToJson() != b[i].ToJson()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::Quiet();
    sdk::OutboxReadResult read = sdk::ParseOutbox(bytes);
    if (read.wholeBytes > bytes.size()) std::abort();
    if (read.tornTail && read.droppedLines == 0) std::abort();
    if (read.events.empty() && read.wholeBytes != 0) std::abort();

    // What was read reads back the same once written out again.
    std::string rewritten;
    for (const auto& e : read.events)
        rewritten += e.ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
    sdk::OutboxReadResult again = sdk::ParseOutbox(rewritten);
    if (again.droppedLines != 0 || !SameEvents(again.events, read.events, read.events.size())) std::abort();

    // An outbox opened on these bytes keeps the whole events and appends after them.
    auto file = fuzz::Scratch() / "outbox" / "events.jsonl";
    fuzz::WriteFile(file, bytes);
    sdk::EventOutbox outbox(file);
    auto appended = outbox.Append("fuzz", "event", {{"n", 1}});
    sdk::OutboxReadResult after = outbox.Read();
    if (!appended.queued) return 0;  // over the cap: nothing to compare
    if (appended.droppedOldest == 0) {
        if (after.droppedLines != 0 || after.events.size() != read.events.size() + 1) std::abort();
        if (!SameEvents(after.events, read.events, read.events.size())) std::abort();
    }
    if (after.events.empty() || after.events.back().id != appended.id) std::abort();
    return 0;
}

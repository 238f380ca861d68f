// A process killed while it queues events leaves an outbox whose whole lines all parse and hold
// every event it had reported queued.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "sdk/outbox/event_outbox.h"

namespace {

namespace fs = std::filesystem;

// Starts a child that queues events into `file` for ever, writing the id of each one queued to the
// returned pipe; `cap` is the outbox's size cap (small, so that kills also land in the middle of
// the oldest lines being dropped). Returns the child, or -1.
pid_t StartWriter(const fs::path& file, size_t cap, FILE*& reported) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        sdk::EventOutbox outbox(file, cap);
        for (long i = 0;; ++i) {
            auto r = outbox.Append("svc", "event",
                                   {{"i", i}, {"pad", std::string(static_cast<size_t>(i * 37 % 500), 'y')}});
            if (!r.queued) continue;
            std::string line = r.id + "\n";
            if (write(pipeFds[1], line.data(), line.size()) < 0) _exit(1);
        }
    }
    close(pipeFds[1]);
    reported = child < 0 ? nullptr : fdopen(pipeFds[0], "r");
    if (child < 0) close(pipeFds[0]);
    return child;
}

TEST(OutboxKillTest, AKilledWriterLosesNothingItReportedQueued) {
    std::random_device device;
    fs::path folder = fs::temp_directory_path() / ("br-outbox-kill-" + std::to_string(device()));
    fs::create_directories(folder);
    fs::path file = folder / "events.jsonl";

    for (int round = 0; round < 3; ++round) {
        FILE* reported = nullptr;
        pid_t child = StartWriter(file, 64 * 1024, reported);
        ASSERT_GE(child, 0);
        std::set<std::string> queued;
        char buffer[128];
        // Kill it while it writes, after a different number of events each round.
        const size_t killAfter = 50 + static_cast<size_t>(round) * 180;
        while (queued.size() < killAfter && fgets(buffer, sizeof(buffer), reported)) {
            std::string id(buffer);
            if (!id.empty() && id.back() == '\n') id.pop_back();
            queued.insert(id);
        }
        kill(child, SIGKILL);
        // Ids already in the pipe were reported queued before the kill.
        while (fgets(buffer, sizeof(buffer), reported)) {
            std::string id(buffer);
            if (!id.empty() && id.back() == '\n') queued.insert(id.substr(0, id.size() - 1));
        }
        fclose(reported);
        int status = 0;
        waitpid(child, &status, 0);

        auto read = sdk::ReadOutboxFile(file);
        ASSERT_TRUE(read.error.empty()) << read.error;
        EXPECT_LE(read.droppedLines, 1u) << "only a torn last line may be incomplete";
        if (read.droppedLines == 1) {
            EXPECT_TRUE(read.tornTail);
        }
        std::set<std::string> onDisk;
        for (const auto& e : read.events) onDisk.insert(e.id);
        // The cap drops the oldest lines on purpose: every event this writer reported queued from
        // its oldest line still kept on must be there.
        ASSERT_FALSE(queued.empty());
        auto token = [](const std::string& id) { return id.substr(0, id.find('-')); };
        auto index = [](const std::string& id) { return std::stol(id.substr(id.find('-') + 1)); };
        const std::string run = token(*queued.begin());
        long oldestIndex = -1;
        for (const auto& e : read.events)
            if (token(e.id) == run) {
                oldestIndex = index(e.id);
                break;
            }
        ASSERT_GE(oldestIndex, 1) << "none of this writer's events is on disk";
        size_t checked = 0;
        for (const std::string& id : queued) {
            if (index(id) < oldestIndex) continue;
            EXPECT_TRUE(onDisk.count(id)) << "reported queued but missing: " << id;
            ++checked;
        }
        EXPECT_GT(checked, 0u);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Killed at random moments, many times over, each writer going on from the file the one before
// left: every survivor reads as whole lines (at most a torn last one), keeps every event its writer
// had reported queued since the oldest one still kept, and holds no event of that writer but
// those and the one it was writing when it died.
TEST(OutboxKillTest, EverySurvivorHoldsTheQueuedEventsAndAtMostTheOneInFlight) {
    std::random_device device;
    fs::path folder = fs::temp_directory_path() / ("br-outbox-kill-loop-" + std::to_string(device()));
    fs::create_directories(folder);
    fs::path file = folder / "events.jsonl";
    std::mt19937 random(23);
    std::uniform_int_distribution<int> delayMicroseconds(100, 15000);
    constexpr int kRounds = 60;
    size_t roundsWithEvents = 0, tornTails = 0, eventsQueued = 0;
    for (int round = 0; round < kRounds; ++round) {
        FILE* reported = nullptr;
        pid_t child = StartWriter(file, 16 * 1024, reported);
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::set<long> queued;
        std::string run;
        char buffer[128];
        while (fgets(buffer, sizeof(buffer), reported)) {
            std::string id(buffer);
            if (id.empty() || id.back() != '\n') continue;
            id.pop_back();
            run = id.substr(0, id.find('-'));
            queued.insert(std::stol(id.substr(id.find('-') + 1)));
        }
        fclose(reported);

        auto read = sdk::ReadOutboxFile(file);
        ASSERT_TRUE(read.error.empty()) << "round " << round << ": " << read.error;
        ASSERT_LE(read.droppedLines, 1u) << "round " << round << ": only a torn last line may be incomplete";
        if (read.droppedLines == 1) {
            ASSERT_TRUE(read.tornTail) << "round " << round;
            ++tornTails;
        }
        eventsQueued += queued.size();
        if (queued.empty()) continue;  // killed before its first event: the file is the old one
        ++roundsWithEvents;
        std::set<long> onDisk;
        for (const auto& e : read.events)
            if (e.id.substr(0, e.id.find('-')) == run)
                onDisk.insert(std::stol(e.id.substr(e.id.find('-') + 1)));
        const long newestQueued = *queued.rbegin();
        ASSERT_FALSE(onDisk.empty()) << "round " << round << ": none of the queued events is on disk";
        for (long index : queued)
            if (index >= *onDisk.begin()) {
                ASSERT_TRUE(onDisk.count(index)) << "round " << round << ": event " << index << " was lost";
            }
        for (long index : onDisk)
            ASSERT_LE(index, newestQueued + 1) << "round " << round << ": an event from nowhere";
    }
    // Kills that all came before the first event would prove nothing.
    EXPECT_GE(roundsWithEvents, 1u);
    RecordProperty("rounds_with_events", static_cast<int>(roundsWithEvents));
    RecordProperty("torn_tails", static_cast<int>(tornTails));
    RecordProperty("events_queued", static_cast<int>(eventsQueued));
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

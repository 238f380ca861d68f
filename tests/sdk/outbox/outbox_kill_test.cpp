// A process killed while it queues events leaves an outbox whose whole lines all parse and hold
// every event it had reported queued.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "sdk/outbox/event_outbox.h"

namespace {

namespace fs = std::filesystem;

TEST(OutboxKillTest, AKilledWriterLosesNothingItReportedQueued) {
    std::random_device device;
    fs::path folder = fs::temp_directory_path() / ("br-outbox-kill-" + std::to_string(device()));
    fs::create_directories(folder);
    fs::path file = folder / "events.jsonl";

    for (int round = 0; round < 3; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // A small cap, so that kills also land in the middle of the oldest lines being dropped.
            sdk::EventOutbox outbox(file, 64 * 1024);
            for (long i = 0;; ++i) {
                auto r = outbox.Append("svc", "event",
                                       {{"i", i}, {"pad", std::string(static_cast<size_t>(i % 300), 'x')}});
                if (!r.queued) continue;
                std::string line = r.id + "\n";
                if (write(pipeFds[1], line.data(), line.size()) < 0) _exit(1);
            }
        }
        close(pipeFds[1]);
        FILE* reported = fdopen(pipeFds[0], "r");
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

}  // namespace

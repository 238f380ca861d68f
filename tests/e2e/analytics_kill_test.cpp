// The shipped game killed while its analytics events flow: the outboxes keep every event the game
// had reported queued, in order, and every whole line parses; the next run on the same data folder
// goes on from there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/headless_game.h"
#include "sdk/outbox/event_outbox.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;

// "name params" of an event, as the trace and the outbox both give it.
std::string KillTestEventText(const std::string& name, const json& params) {
    return name + " " + params.dump();
}

// Runs the game headless with the bot on `data`, reading its trace from a pipe, and kills it with
// SIGKILL once it has reported `killAfter` events queued. Returns what it reported, per service.
std::map<std::string, std::vector<std::string>> RunAndKill(const fs::path& data, int killAfter) {
    std::map<std::string, std::vector<std::string>> reported;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return reported;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (FILE* err = std::freopen("/dev/null", "w", stderr); !err) _exit(126);
        execl(BR_EXECUTABLE, BR_EXECUTABLE, "--headless", "--autoplay", "--frames", "2000000", "--data-dir",
              data.c_str(), "--trace", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        ADD_FAILURE() << "no child";
        return reported;
    }
    FILE* trace = fdopen(fds[0], "r");
    char* line = nullptr;
    size_t size = 0;
    int queued = 0;
    // The game runs until it is killed; a trace that ends first fails the test below.
    while (queued < killAfter && getline(&line, &size, trace) > 0) {
        json l = json::parse(line, nullptr, false);
        if (l.is_discarded() || l.value("event", "") != "analytics" || !l.value("queued", false)) continue;
        reported[l.at("service")].push_back(KillTestEventText(l.at("name"), l.at("params")));
        ++queued;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::free(line);
    std::fclose(trace);
    EXPECT_EQ(queued, killAfter) << "the game reported fewer events than awaited before its trace ended";
    EXPECT_TRUE(WIFSIGNALED(status)) << "killed, not ended";
    return reported;
}

TEST(AnalyticsKillTest, AKilledGameKeepsEveryEventItReportedQueued) {
    fs::path data = fs::path(e2e::RunFolder("analytics_kill")) / "data";
    fs::remove_all(data);
    // Everything reported over the rounds, per service: each round appends to the same outboxes.
    std::map<std::string, std::vector<std::string>> all;
    for (int round = 0; round < 3; ++round) {
        auto reported = RunAndKill(data, 2 + 2 * round);
        for (const char* service : {"attribution", "social", "progression"}) {
            auto& sent = all[service];
            sent.insert(sent.end(), reported[service].begin(), reported[service].end());
            auto read = sdk::ReadOutboxFile(data / "outbox" / (std::string(service) + ".jsonl"));
            ASSERT_TRUE(read.error.empty()) << read.error;
            EXPECT_LE(read.droppedLines, 1u) << service << ": at most the line being written when killed";
            std::vector<std::string> kept;
            for (const auto& e : read.events) kept.push_back(KillTestEventText(e.name, e.params));
            // Each run appends after the last; the event in flight at the kill may be there too.
            std::vector<std::string> expected = sent;
            ASSERT_GE(kept.size(), expected.size()) << service << " round " << round;
            size_t next = 0;
            for (const auto& k : kept)
                if (next < expected.size() && k == expected[next]) ++next;
            EXPECT_EQ(next, expected.size())
                << service << " round " << round << ": a reported event is missing";
            sent = kept;  // what a later round must still find
        }
    }
}

}  // namespace

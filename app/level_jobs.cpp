/*
 * Forks a child process for each level, keeping at most `jobs` of them alive, and gets each
 * outcome back as JSON text through a pipe. The parent reaps whichever child ends first, reads its
 * pipe and decodes the text. Outcomes that arrive early wait in a map until those before them have
 * been reported. A level that cannot get a child is played in the parent and joins the same map.
 */
#include "app/level_jobs.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

namespace {

// The keys must match those Decode reads; a key missing there turns the whole outcome into an
// error.
std::string Encode(const LevelOutcome& o) {
    return nlohmann::json{{"index", o.index},       {"length", o.length},       {"botWon", o.botWon},
                          {"botScore", o.botScore}, {"stars", o.stars},         {"starCount", o.starCount},
                          {"idleWon", o.idleWon},   {"botFrames", o.botFrames}, {"error", o.error}}
        .dump();
}

// The outcome a child wrote, or one that says why there is none.
LevelOutcome Decode(int index, const std::string& text, int status) {
    LevelOutcome o;
    o.index = index;
    // A signal outranks the text: whatever the child wrote before it was stopped is ignored.
    if (WIFSIGNALED(status)) {
        o.error = "its player stopped on signal " + std::to_string(WTERMSIG(status));
        return o;
    }
    // Empty or cut-off text throws in parse and a missing key throws in at(), so both end in the
    // catch below.
    try {
        const auto j = nlohmann::json::parse(text);
        o.length = j.at("length");
        o.botWon = j.at("botWon");
        o.botScore = j.at("botScore");
        o.stars = j.at("stars");
        o.starCount = j.at("starCount");
        o.idleWon = j.at("idleWon");
        o.botFrames = j.at("botFrames");
        o.error = j.at("error");
    } catch (const std::exception&) {
        o.error = "its player ended without an outcome (exit status " + std::to_string(status) + ")";
    }
    return o;
}

// A write may take only part of the text, so the loop goes on from `done`. A failure is not
// reported here; the reader notices it as text that does not parse.
void WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Returns at end of file, which comes only when no process holds the pipe's write end any more.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

struct Child {
    int index;
    int fd;  // read end of the pipe the child writes its outcome to
};

}  // namespace

void PlayLevelsSideBySide(int count, int jobs, const std::function<LevelOutcome(int)>& play,
                          const std::function<void(const LevelOutcome&)>& report) {
    std::map<int, LevelOutcome> done;
    int next = 0, reported = 0;
    // Reports the unbroken stretch of outcomes that starts at `reported`. If level 1 ends before
    // level 0, nothing is reported until 0 arrives, and then both are, in order.
    auto flush = [&] {
        for (auto it = done.find(reported); it != done.end(); it = done.find(reported)) {
            report(it->second);
            done.erase(it);
            ++reported;
        }
    };
    if (jobs <= 1) {
        for (int i = 0; i < count; ++i) report(play(i));
        return;
    }
    std::map<pid_t, Child> running;
    while (reported < count) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            const int index = next++;
            // The -1 marks an end that was never opened, so the failure branch closes only what
            // pipe() really gave.
            int fds[2] = {-1, -1};
            // Whatever this process has buffered must not be written again by the child.
            std::fflush(stdout);
            std::fflush(stderr);
            pid_t pid = ::pipe(fds) == 0 ? ::fork() : -1;
            if (pid == 0) {
                ::close(fds[0]);
                WriteAll(fds[1], Encode(play(index)));
                ::close(fds[1]);
                // No exit handlers: they belong to the parent.
                ::_exit(0);
            }
            if (pid < 0) {
                if (fds[0] >= 0) ::close(fds[0]);
                if (fds[1] >= 0) ::close(fds[1]);
                done[index] = play(index);
                continue;
            }
            ::close(fds[1]);
            // The parent's write end is closed before the next fork, so no later child inherits it
            // and ReadAll can reach end of file.
            running[pid] = Child{index, fds[0]};
        }
        flush();
        // Nothing running here means that every level was played in this process and flushed, so
        // the loop condition ends the loop.
        if (running.empty()) continue;
        // The outcome is small enough for the pipe's buffer, so the child never waits on us to exit.
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for: what is still running cannot report.
            for (auto& [_, child] : running) {
                // Status 0 is no signal, so Decode judges by the text alone and an outcome already
                // in the pipe still counts.
                done[child.index] = Decode(child.index, ReadAll(child.fd), 0);
                ::close(child.fd);
            }
            running.clear();
            continue;
        }
        auto it = running.find(pid);
        // Waiting for -1 reaps any child of this process, including one that was not started here.
        if (it == running.end()) continue;
        done[it->second.index] = Decode(it->second.index, ReadAll(it->second.fd), status);
        ::close(it->second.fd);
        running.erase(it);
        flush();
    }
}

}  // namespace app

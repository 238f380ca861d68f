// A writer killed at random moments, many times over: each time the file the next start reads is
// one whole version, the last one saved or the one before it, never a mix and never older.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "temp_folder.h"

using engine::Preferences;
using prefs_test::TempFolder;

namespace {

// The text saved with version n: long enough that a kill often lands inside the write.
std::string PayloadOf(int version) {
    return std::string(48 * 1024, static_cast<char>('a' + version % 26)) + std::to_string(version);
}

TEST(PreferencesKillLoop, EverySurvivorIsAWholeVersionAndNeverAnOlderOne) {
    TempFolder dir;
    {
        Preferences prefs(dir.path());
        prefs.SetInt("version", 0);
        prefs.SetString("payload", PayloadOf(0));
        ASSERT_TRUE(prefs.Save());
    }
    std::mt19937 random(17);
    std::uniform_int_distribution<int> delayMicroseconds(200, 20000);
    int lastSeen = 0, advanced = 0;
    constexpr int kRounds = 150;
    for (int round = 0; round < kRounds; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child goes on from the version it finds, saving one new version after another,
            // and tells the test after each save that returned.
            close(saved[0]);
            engine::log::SetSink([](engine::log::Severity, std::string_view) {});
            Preferences prefs(dir.path());
            for (int version = prefs.GetInt("version") + 1;; ++version) {
                prefs.SetInt("version", version);
                prefs.SetString("payload", PayloadOf(version));
                if (prefs.Save() && write(saved[1], "s", 1) < 0) _exit(1);
            }
        }
        close(saved[1]);
        // The kill comes at a random moment after the first save returned, however slow the
        // machine or the build is to start a writer: it lands in a later save, or between two.
        char byte;
        const bool firstSaveReturned = read(saved[0], &byte, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(saved[0]);
        ASSERT_TRUE(firstSaveReturned) << "round " << round << ": the writer saved nothing";
        ASSERT_TRUE(WIFSIGNALED(status));

        std::vector<std::string> warnings;
        engine::log::ScopedSink sink(
            [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
        Preferences reopened(dir.path());
        ASSERT_TRUE(warnings.empty()) << "round " << round << ": " << warnings[0];
        int version = reopened.GetInt("version", -1);
        ASSERT_GE(version, lastSeen) << "round " << round << " went back to an older version";
        ASSERT_EQ(reopened.GetString("payload"), PayloadOf(version)) << "round " << round << ": a mixed file";
        if (version > lastSeen) ++advanced;
        lastSeen = version;
    }
    // Every round's writer saved at least once before its kill, so every survivor is newer.
    EXPECT_EQ(advanced, kRounds);
    RecordProperty("versions_saved", lastSeen);
}

}  // namespace

// The store's file must stay whole whatever happens to the process while it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "temp_folder.h"

using engine::Preferences;
using prefs_test::ReadText;
using prefs_test::TempFolder;

namespace {

const std::string kInitial = "initial";

std::string Blob(char fill) {
    return std::string(2 << 20, fill);
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A store in `dir` saved once with kInitial under `key`: the file a cut write must leave as it is.
void SaveInitial(const std::filesystem::path& dir, const std::string& key) {
    Preferences prefs(dir);
    prefs.SetString(key, kInitial);
    ASSERT_TRUE(prefs.Save());
}

bool AnyTempFile(const std::filesystem::path& dir) {
    for (const std::string& name : FilesIn(dir))
        if (name != Preferences::kFileName) return true;
    return false;
}

}  // namespace

// A child process saves two large versions over and over and is killed at varying moments; every
// time, the file the next run reads is one complete version, and leftovers of the cut write go.
TEST(InterruptedWriteTest, KilledWriterLeavesACompleteFile) {
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(SaveInitial(dir.path(), "blob"));
    const std::string a = Blob('a'), b = Blob('b');
    int cutMidWrite = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(dir.path());
            for (int i = 0;; ++i) {
                prefs.SetString("blob", i % 2 ? a : b);
                prefs.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (AnyTempFile(dir.path())) ++cutMidWrite;

        std::vector<std::string> warnings;
        engine::log::ScopedSink sink(
            [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
        Preferences reopened(dir.path());
        EXPECT_TRUE(warnings.empty()) << "round " << round << ": " << (warnings.empty() ? "" : warnings[0]);
        std::string blob = reopened.GetString("blob", "<missing>");
        EXPECT_TRUE(blob == kInitial || blob == a || blob == b)
            << "round " << round << ": a value of " << blob.size() << " bytes";
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{Preferences::kFileName});
    }
    // How many kills landed inside a write (the rest fell between writes); see the test below
    // for one that always does.
    RecordProperty("kills_inside_a_write", cutMidWrite);
}

// The file-size limit kills the writer with SIGXFSZ inside write() itself, the moment the
// temporary file grows past 64 KiB: a crash at the worst point, every time.
TEST(InterruptedWriteTest, ProcessKilledInsideAWriteLeavesThePreviousFile) {
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(SaveInitial(dir.path(), "k"));
    const std::string before = ReadText(dir.path() / Preferences::kFileName);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        Preferences prefs(dir.path());
        prefs.SetString("k", Blob('x'));
        prefs.Save();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut off";
    EXPECT_EQ(ReadText(dir.path() / Preferences::kFileName), before);
    EXPECT_TRUE(AnyTempFile(dir.path()));  // the cut write's remains

    std::vector<std::string> warnings;
    engine::log::ScopedSink sink(
        [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
    Preferences reopened(dir.path());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(reopened.GetString("k"), kInitial);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{Preferences::kFileName});
}

// A write that fails part-way (here: the file-size limit, as on a full disk) keeps the old file.
TEST(InterruptedWriteTest, FailedWriteLeavesThePreviousFileIntact) {
    TempFolder dir;
    ASSERT_NO_FATAL_FAILURE(SaveInitial(dir.path(), "k"));
    const std::string before = ReadText(dir.path() / Preferences::kFileName);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::log::SetSink([](engine::log::Severity, std::string_view) {});
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        Preferences prefs(dir.path());
        prefs.SetString("k", Blob('x'));
        bool saved = prefs.Save();
        bool stillPending = prefs.HasUnsavedChanges();
        _exit(!saved && stillPending ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have reported the failure";
    EXPECT_EQ(ReadText(dir.path() / Preferences::kFileName), before);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{Preferences::kFileName});
}

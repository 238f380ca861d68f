// The content tools around the shipped game: the autoplay bot and its recording and replay, the
// level rules of `validate`, and the remembered progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "support/program_outcome.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built game as a separate process with command-line options and judges it from outside,
// by its exit code, its captured output, its traces and its stored preferences. A test first takes
// an empty folder of its own from Folder, then hands RunGame an argument string whose output files
// lie in that folder. The window test instead forks the game itself, because it has to watch the
// trace grow and then stop the process. Where runs depend on each other, files carry the state
// between them: a recorded session feeds the replay, and a data folder passes progress to the next
// start.
const std::string kGameScene = BR_SOURCE_DIR "/assets/scenes/game.scene.json";
const fs::path kShippedLevels = fs::path(BR_SOURCE_DIR) / "assets/levels";

// Must be called from a running test, since the path is built from the current test's names. The
// process id keeps test programs running at the same time apart, and the wipe makes a repeated
// call with the same name start empty. Parameterized test names contain slashes, so the path can
// be several folders deep.
fs::path Folder(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(::testing::TempDir()) / ("br_tools-" + std::to_string(::getpid())) /
                   (std::string(test->test_suite_name()) + "." + test->name()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using e2e_support::Outcome;
using e2e_support::ReadText;

// The arguments go through the shell as they stand, so callers quote their paths. Each run
// overwrites out.txt and err.txt in the folder, which is why the texts are read back before
// returning. An exit code of -1 means that the command did not exit normally.
Outcome RunGame(const fs::path& dir, const std::string& arguments) {
    const std::string command = "'" BR_EXECUTABLE "' " + arguments + " >'" + (dir / "out.txt").string() +
                                "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt"),
            ReadText(dir / "err.txt")};
}

// Quotes for the shell, which holds as long as the path has no single quote in it.
std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Counts occurrences rather than lines: two on one line count as two, and the search resumes one
// character further on, so overlapping matches count as well.
int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The frame number of the last whole line of a trace being written (0 when there is none).
long LastTracedFrame(const std::string& trace) {
    // Text after the last newline may be half written and is ignored. With frame 1 and frame 2 on
    // whole lines and a cut-off third line, the result is 2.
    const size_t end = trace.rfind('\n');
    // A newline at position 0 has no line before it, and `end - 1` below would wrap around.
    if (end == std::string::npos || end == 0) return 0;
    const size_t previous = trace.rfind('\n', end - 1);
    const size_t begin = previous == std::string::npos ? 0 : previous + 1;
    const std::string line = trace.substr(begin, end - begin);
    const size_t at = line.find("\"frame\":");
    // The 8 is the length of the searched key with its quotes and colon, so parsing starts right
    // at the number.
    return at == std::string::npos ? 0 : std::strtol(line.c_str() + at + 8, nullptr, 10);
}

// --- Record and replay --------------------------------------------------------------------

TEST(RecordAndReplay, AHeadlessBotSessionReplaysToTheSameTrace) {
    fs::path dir = Folder("headless");
    Outcome played = RunGame(dir, "--headless --scene '" + kGameScene + "' --autoplay --record " +
                                      Q(dir / "session.json") + " --trace " + Q(dir / "played.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    Outcome replayed = RunGame(dir, "--headless --scene '" + kGameScene + "' --input " +
                                        Q(dir / "session.json") + " --trace " + Q(dir / "replayed.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const std::string a = ReadText(dir / "played.jsonl"), b = ReadText(dir / "replayed.jsonl");
    // Without this, two equal traces of a session that never got through the level would pass the
    // comparison below.
    EXPECT_NE(a.find("RunnerWinGameState"), std::string::npos) << "the bot won the first level";
    EXPECT_EQ(a, b);
}

// A display of the test's own: the suite's shared virtual display runs other tests' windows at the
// same time, and a window that loses the focus to one of them pauses, which a headless replay does
// not. Empty when no X server program can be started.
class PrivateDisplay {
public:
    // With -displayfd, Xvfb picks a free display number and writes it to the pipe, followed by a
    // newline, once it is ready. Reading up to that newline therefore also waits for the server:
    // "7" and a newline give the name ":7".
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            // Reached only when exec failed. Leaving with _exit skips the exit handlers copied
            // from the test program, and it closes the pipe, so the parent reads end of file and
            // the name stays empty.
            _exit(127);
        }
        // The parent has to drop its own write end, or the read loop would never see end of file
        // when Xvfb ends without writing a number.
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() {
        // The check matters because kill with -1 would signal every process this user may signal.
        // The wait afterwards reaps the server so that no zombie stays behind.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would stop and wait for the same process a second time.
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    // Stays -1 when no pipe could be made, and fork returns the same value on failure.
    pid_t pid_ = -1;
    std::string name_;
};

// The window runs the game at the fixed step of a headless run, so what a window session wrote can
// be played again headless, frame for frame.
TEST(RecordAndReplay, AWindowBotSessionReplaysHeadlessToTheSameTrace) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    // Lives until the end of the test, so the server outlasts the window that is drawn on it.
    PrivateDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "needs the Xvfb program for a display of its own";
    fs::path dir = Folder("window");
    const std::string common = " --scene '" + kGameScene + "' --screen 540x960";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The GL driver's own allocations outlive the window; in a sanitizer build they are not ours to
        // check.
        const std::string command =
            "DISPLAY=" + display.name() +
            " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" exec '" BR_EXECUTABLE "'" + common +
            " --data-dir " + Q(dir / "data") + " --autoplay --record " + Q(dir / "session.json") +
            " --trace " + Q(dir / "window.jsonl") + " >" + Q(dir / "out.txt") + " 2>" + Q(dir / "err.txt");
        // The `exec` inside the command replaces the shell with the game, so the signal sent to
        // `child` reaches the game itself and waitpid reports the game's own status.
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the window has played 15 s of game time with the bot steering (its pace is the fixed
    // step whatever the machine, so a slow machine only takes longer), or a few minutes at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(6);
    // 15 s of game time at 60 steps a second.
    constexpr long kFrames = 900;
    while (std::chrono::steady_clock::now() < deadline &&
           LastTracedFrame(ReadText(dir / "window.jsonl")) < kFrames)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGTERM);
    int status = 0;
    // Waiting for the exit before reading the trace again ensures that the game has finished
    // writing both the trace and the recording.
    waitpid(child, &status, 0);
    // The game has to answer SIGTERM by exiting with 0; being killed by the signal fails here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "err.txt");
    const std::string window = ReadText(dir / "window.jsonl");
    ASSERT_GE(LastTracedFrame(window), kFrames) << "the window session played long enough";
    ASSERT_NE(window.find("RunnerPlayingGameState"), std::string::npos) << "the bot started the run";

    // The replay gets a data folder of its own. Sharing the first one would let progress saved by
    // the window session change the level the replay starts at.
    Outcome replayed =
        RunGame(dir, "--headless" + common + " --data-dir " + Q(dir / "replay-data") + " --input " +
                         Q(dir / "session.json") + " --trace " + Q(dir / "replayed.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(window, ReadText(dir / "replayed.jsonl"));
}

// --- validate knows the level rules -------------------------------------------------------

struct BrokenLevel {
    // Names both the test case and its folder, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* file;     // the level template to break
    const char* replace;  // text in it ...
    const char* with;     // ... replaced by this
    // Text that must appear on the standard output of `validate`.
    const char* expected;
};

// The edits keep the JSON well formed, so that a level rule is what fails and not the parser. For
// no_track, the old array moves to an `unused` key and leaves an empty one behind; for
// ranking_descending, 100000 is put ahead of the shipped values.
const BrokenLevel kBrokenLevels[] = {
    {"index_out_of_place", "level_2.template.json", "\"levelIndex\": 1", "\"levelIndex\": 7",
     "levelIndex is 7, its place in the list is 1"},
    {"no_progression", "level_2.template.json", "\"type\": \"LevelProgression\"", "\"type\": \"Resetable\"",
     "has no LevelProgression"},
    {"no_ranking", "level_2.template.json", "\"type\": \"LevelRanking\"", "\"type\": \"Resetable\"",
     "has no LevelRanking"},
    {"ranking_descending", "level_2.template.json", "\"rankingValues\": [", "\"rankingValues\": [100000, ",
     "rankingValues must be in ascending order"},
    {"no_track", "level_2.template.json", "\"trackSplines\": [", "\"trackSplines\": [], \"unused\": [",
     "trackSplines"},
    {"missing_template", "level_2.template.json", "templates/pickup.template.json",
     "templates/no_such_pickup.template.json", "no_such_pickup.template.json"},
};

class ValidateLevels : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(ValidateLevels, ReportsTheBrokenRuleOfALevelOfTheGameScene) {
    const BrokenLevel& c = GetParam();
    fs::path dir = Folder(c.name);
    // The shipped levels, directly in the folder given with --levels, one of them broken.
    for (const auto& entry : fs::directory_iterator(kShippedLevels))
        fs::copy(entry.path(), dir / entry.path().filename());
    std::string text = ReadText(dir / c.file);
    // Only the first occurrence is replaced.
    const size_t at = text.find(c.replace);
    // Stops the case when a shipped level no longer holds the text; replacing at npos would throw.
    ASSERT_NE(at, std::string::npos) << "the shipped " << c.file << " holds " << c.replace;
    text.replace(at, std::string(c.replace).size(), c.with);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game starts.
    std::ofstream(dir / c.file) << text;

    // Options may come after the command word as well as before it.
    for (const std::string& args : {"validate --levels " + Q(dir) + " '" + kGameScene + "'",
                                    "--levels " + Q(dir) + " validate '" + kGameScene + "'"}) {
        Outcome run = RunGame(dir, args);
        EXPECT_EQ(run.exitCode, 1) << args << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << args << "\n" << run.out << run.err;
    }
}

// The generator gives readable case names in place of the default numbers.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateLevels, ::testing::ValuesIn(kBrokenLevels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidateLevels, TheShippedGameSceneAndItsLevelsHaveNoProblem) {
    fs::path dir = Folder("shipped");
    Outcome run = RunGame(dir, "validate '" + kGameScene + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no problems"), std::string::npos) << run.out;
}

TEST(ValidateLevels, ABlockOutsideAWallAndAnAnimationWithoutItsTargetAreReported) {
    fs::path dir = Folder("loose");
    // The block has no parent at all, and the mover has neither of its two rects set, so one run
    // covers three messages.
    std::ofstream(dir / "loose.scene.json") << R"({"objects": [
        {"name": "LooseBlock", "components": [{"type": "ShapeBlocObstacle"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Mover", "components": [{"type": "RectTransform"}, {"type": "UI_MoveFromTo"}]}]}]})";
    Outcome run = RunGame(dir, "validate " + Q(dir / "loose.scene.json"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("LooseBlock (ShapeBlocObstacle): a block must be inside a ShapeObstacle"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("rectFrom must be set"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rectTo must be set"), std::string::npos) << run.out;
}

// --- Remembered progress ------------------------------------------------------------------

std::vector<int> LevelsLoaded(const fs::path& trace) {
    std::vector<int> levels;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        json l = json::parse(line);
        if (l.at("event") == "level_loaded") levels.push_back(l.at("index"));
    }
    return levels;
}

TEST(RememberedProgress, AWonLevelIsWhereTheNextStartGoesOnAndItsBestScoreIsKept) {
    fs::path dir = Folder("progress");
    // Both runs that share this string use the same data folder, so their order matters: the first
    // stores the progress that the second starts from.
    const std::string game = "--headless --scene '" + kGameScene + "' --data-dir " + Q(dir / "data");
    Outcome first = RunGame(dir, game + " --autoplay --trace " + Q(dir / "first.jsonl"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(LevelsLoaded(dir / "first.jsonl"), std::vector<int>{0});
    json prefs = json::parse(ReadText(dir / "data/preferences.json"));
    // The defaults here and below are chosen to fail, so a missing key cannot pass. The reached
    // level counts from 0, so 1 is the second level.
    EXPECT_EQ(prefs.value("progress.levelReached", -1.0), 1.0) << prefs.dump();
    EXPECT_GT(prefs.value("progress.level0.best", 0.0), 0.0) << prefs.dump();
    EXPECT_GE(prefs.value("progress.level0.stars", 0.0), 1.0) << prefs.dump();

    // No bot this time: 30 frames are enough to show which level gets loaded.
    Outcome second = RunGame(dir, game + " --frames 30 --trace " + Q(dir / "second.jsonl"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(LevelsLoaded(dir / "second.jsonl"), std::vector<int>{1})
        << "the restart goes on at the second level";

    // Without --data-dir a headless run keeps nothing: the first level again.
    Outcome elsewhere =
        RunGame(dir, "--headless --scene '" + kGameScene + "' --frames 30 --trace " + Q(dir / "third.jsonl"));
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_EQ(LevelsLoaded(dir / "third.jsonl"), std::vector<int>{0});
}

struct BadProgress {
    const char* name;
    const char* file;  // preferences.json as found at the start
    const char* said;  // what standard error says once
};

// One file that does not parse and two that parse but hold an unusable level: a number beyond the
// list and a string.
const BadProgress kBadProgress[] = {
    {"corrupt_file", "{\"progress.levelReached\": 2,,", "was not loaded because it is not valid JSON"},
    {"level_past_the_list", "{\"progress.levelReached\": 99}", "stored progress is not valid"},
    {"level_not_a_number", "{\"progress.levelReached\": \"two\"}", "stored progress is not valid"},
};

class RememberedProgressBad : public ::testing::TestWithParam<BadProgress> {};

TEST_P(RememberedProgressBad, StartsAtTheFirstLevelAndSaysSoOnce) {
    const BadProgress& c = GetParam();
    fs::path dir = Folder(c.name);
    fs::create_directories(dir / "data");
    // Has to be in place before the game starts, as the stored progress decides the first level.
    std::ofstream(dir / "data/preferences.json") << c.file;
    Outcome run = RunGame(dir, "--headless --scene '" + kGameScene + "' --frames 30 --data-dir " +
                                   Q(dir / "data") + " --trace " + Q(dir / "t.jsonl"));
    // Bad progress is reported but must not stop the game.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LevelsLoaded(dir / "t.jsonl"), std::vector<int>{0});
    // Exactly one, so both silence and a repeated message fail.
    EXPECT_EQ(CountLines(run.err, c.said), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, RememberedProgressBad, ::testing::ValuesIn(kBadProgress),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

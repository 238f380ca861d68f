// Where the platform log goes: a log file (under the XDG state folder unless --log-file names
// one) that starts with the library versions, and standard error for warnings and errors only,
// unless --dev or --log-level asks for more.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/program_outcome.h"

namespace {

namespace fs = std::filesystem;

// The process id in the path keeps test processes that run side by side apart, and the name
// separates the runs of one process. Wiping the folder first means a test can't read a log or
// stderr.txt left by an earlier run.
fs::path Scratch(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("br_log-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using e2e_support::ReadText;

// A headless run of the shipped game that starts a run, so the runner's triggers write their
// debug lines to the log.
int RunGame(const fs::path& dir, const std::string& prefix, const std::string& arguments) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game opens it.
    std::ofstream(dir / "input.json")
        << R"({"events": [{"frame": 5, "type": "down", "x": 270, "y": 600}, {"frame": 6, "type": "up"}]})";
    // The prefix stands before the executable, so a variable assignment in it holds for this one
    // command. The arguments reach the shell as they are, so callers quote their own paths.
    std::string command = prefix +
                          " '" BR_EXECUTABLE "' --headless --scene '" BR_SOURCE_DIR
                          "/assets/scenes/game.scene.json' --frames 300 --input '" +
                          (dir / "input.json").string() + "' " + arguments + " 2>'" +
                          (dir / "stderr.txt").string() + "'";
    int status = std::system(command.c_str());
    // A command that did not exit normally, or could not be started, gives -1, so it can't pass
    // for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The name is both the scratch folder and the test's suffix, so it must be unique and hold only
// characters GoogleTest allows in test names.
struct TerminalCase {
    const char* name;
    const char* arguments;
    bool infoOnTerminal;
    bool debugOnTerminal;
};

class LogTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(LogTerminal, StandardErrorShowsInfoAndDebugLinesOnlyWhenAsked) {
    const TerminalCase& c = GetParam();
    fs::path dir = Scratch(c.name);
    ASSERT_EQ(
        RunGame(dir, "", std::string("--log-file '") + (dir / "game.log").string() + "' " + c.arguments), 0);
    const std::string terminal = ReadText(dir / "stderr.txt");
    // Each search becomes a bool and is compared with the case's flag, so an unexpected line fails
    // just as a missing one does.
    EXPECT_EQ(terminal.find("info: balance-runner ") != std::string::npos, c.infoOnTerminal) << terminal;
    EXPECT_EQ(terminal.find("Player Detect Trigger") != std::string::npos, c.debugOnTerminal) << terminal;
    // Expected in every case, even levelError: the terminal's level must not thin out the file.
    EXPECT_NE(ReadText(dir / "game.log").find("debug: Player Detect Trigger"), std::string::npos)
        << "the file keeps every line";
}

// levelInfo is the row that tells the two flags apart: info lines appear while debug lines stay
// hidden.
INSTANTIATE_TEST_SUITE_P(Cases, LogTerminal,
                         testing::Values(TerminalCase{"quietByDefault", "", false, false},
                                         TerminalCase{"levelDebug", "--log-level debug", true, true},
                                         TerminalCase{"levelInfo", "--log-level info", true, false},
                                         TerminalCase{"levelError", "--log-level ERROR", false, false},
                                         TerminalCase{"dev", "--dev", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogFile, LivesInTheXdgStateFolderAndStartsWithTheLibraryVersions) {
    fs::path dir = Scratch("xdg");
    // No --log-file here, since naming one would bypass the default location under test.
    ASSERT_EQ(RunGame(dir, "XDG_STATE_HOME='" + (dir / "state").string() + "'", ""), 0);
    const fs::path file = dir / "state" / "balance-runner" / "balance-runner.log";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    std::vector<std::string> head;
    // The size is tested before reading, so the loop stops after three lines. A shorter file
    // leaves fewer, and the assertion below ends the test before head is indexed.
    for (std::string line; head.size() < 3 && std::getline(in, line);) head.push_back(line);
    ASSERT_EQ(head.size(), 3u);
    EXPECT_NE(head[0].find("info: balance-runner "), std::string::npos) << head[0];
    EXPECT_NE(head[1].find("info: Bullet 3."), std::string::npos) << head[1];
    // A headless run that draws nothing does not load SDL or GL, so it names neither version.
    EXPECT_NE(head[2].find("info: SDL and OpenGL: not used"), std::string::npos) << head[2];
}

TEST(LogFile, AScreenshotRunNamesTheSdlAndOpenGlVersions) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for an OpenGL context";
    fs::path dir = Scratch("screenshot");
    ASSERT_EQ(RunGame(dir, "",
                      "--log-file '" + (dir / "game.log").string() + "' --screenshot '" +
                          (dir / "shot.png").string() + "' --at-frame 2"),
              0);
    const std::string log = ReadText(dir / "game.log");
    const size_t sdl = log.find("info: SDL 2.");
    EXPECT_NE(sdl, std::string::npos) << log;
    // Searching from the SDL line also checks the order. If that line is missing, sdl is npos and
    // this search fails too.
    EXPECT_NE(log.find("info: OpenGL", sdl), std::string::npos) << log;
}

TEST(LogFile, AnUnwritableLogFileIsAWarningAndTheRunGoesOn) {
    fs::path dir = Scratch("unwritable");
    // A regular file can't hold entries, so opening a log beneath it fails whatever the user's
    // permissions.
    std::ofstream(dir / "file") << "x";  // a file where the log's folder should be
    ASSERT_EQ(RunGame(dir, "", "--log-file '" + (dir / "file" / "game.log").string() + "'"), 0);
    EXPECT_NE(ReadText(dir / "stderr.txt").find("warning: cannot write the log file"), std::string::npos);
}

}  // namespace

// A window started on a level list with a level that cannot be built: the player gets the game's
// start panel (not a blank boot screen) and the log the documented error line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

TEST(WindowBrokenLevel, TheBootSceneHandsOverToTheStartPanelAndTheLogNamesTheLevel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("br_window_broken_level-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels/level_2.template.json")
        << R"({"root": {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}})";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // From the boot scene, as a player starts the game. The GL driver's own allocations outlive
        // the window; in a sanitizer build they are not ours to check.
        const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" exec '" BR_EXECUTABLE
                                    "' --screen 540x960 --data-dir " +
                                    Q(dir / "data") + " --levels " + Q(dir) + " --trace " +
                                    Q(dir / "trace.jsonl") + " >" + Q(dir / "out.txt") + " 2>" +
                                    Q(dir / "err.txt");
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the start state of the game scene is entered (the boot scene's pace is the fixed step,
    // so a slow machine only takes longer), or a few minutes at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (std::chrono::steady_clock::now() < deadline &&
           Slurp(dir / "trace.jsonl").find("\"state\":\"RunnerStartGameState\"") == std::string::npos) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    const std::string trace = Slurp(dir / "trace.jsonl");
    const std::string err = Slurp(dir / "err.txt");
    EXPECT_NE(trace.find("\"scene\":\"game\""), std::string::npos) << "the game scene did not load:\n" << err;
    EXPECT_NE(trace.find("\"state\":\"RunnerStartGameState\""), std::string::npos) << err;
    EXPECT_NE(err.find("level 1 cannot be built: levels/level_2.template.json"), std::string::npos) << err;
    EXPECT_NE(err.find("NoSuchComponent"), std::string::npos) << err;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace

// The executable keeps its window-system side (window, GL, fonts, PNG files) in a module next to
// it: runs that draw nothing never load it nor the libraries it pulls in, and without the module a
// headless run plays as before while a screenshot or a window fails with one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/program_outcome.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using e2e_support::Outcome;
using e2e_support::ReadText;

const std::string kDisplayTestScene = std::string(BR_SOURCE_DIR) + "/assets/scenes/game.scene.json";

// Runs `executable` with `arguments` (already quoted) in `dir`, standard error kept in a file.
Outcome RunIn(const fs::path& dir, const std::string& environment, const std::string& executable,
              const std::string& arguments) {
    const fs::path err = dir / "stderr.txt";
    std::string command = "cd '" + dir.string() + "' && " + environment + " '" + executable + "' " +
                          arguments + " 2>'" + err.string() + "' >/dev/null";
    int status = std::system(command.c_str());
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(err);
    return run;
}

// The dynamic loader's list of the files it opens goes to standard error with LD_DEBUG=files.
bool Loaded(const Outcome& run, const std::string& fileName) {
    return run.err.find("file=") != std::string::npos && run.err.find(fileName) != std::string::npos;
}

struct DrawlessRun {
    const char* name;
    std::string arguments;
};

class DrawlessRuns : public ::testing::TestWithParam<DrawlessRun> {};

TEST_P(DrawlessRuns, LoadNoWindowSystemLibrary) {
    test_support::ScratchFolder dir("br-display-module");
    Outcome run = RunIn(dir.path(), "LD_DEBUG=files", BR_EXECUTABLE,
                        GetParam().arguments + " --data-dir '" + (dir.path() / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("file="), std::string::npos) << "the dynamic loader printed nothing";
    for (const char* library : {"balance-runner-display", "libSDL2", "libepoxy", "libX11", "libfreetype"})
        EXPECT_FALSE(Loaded(run, library)) << GetParam().name << " loaded " << library;
}

INSTANTIATE_TEST_SUITE_P(
    Executable, DrawlessRuns,
    ::testing::Values(DrawlessRun{"Version", "--version"},
                      DrawlessRun{"OneHeadlessFrame", "--headless --frames 1"},
                      // The game scene's panels and labels hold texts, which nothing draws headless.
                      DrawlessRun{"BotPlaysTheGameScene",
                                  "--headless --autoplay --frames 600 --scene '" + kDisplayTestScene + "'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayModule, AScreenshotLoadsItAndItsLibraries) {
    test_support::ScratchFolder dir("br-display-module");
    const fs::path shot = dir.path() / "shot.png";
    // Without a GL context the run fails after loading the module, which is all this checks.
    Outcome run =
        RunIn(dir.path(), "LD_DEBUG=files", BR_EXECUTABLE,
              "--headless --scene '" BR_FIXTURES_DIR
              "/render/red_cube.scene.json' --screen 64x64 "
              "--screenshot '" +
                  shot.string() + "' --at-frame 2 --data-dir '" + (dir.path() / "data").string() + "'");
    EXPECT_TRUE(Loaded(run, "balance-runner-display.so")) << run.err;
    EXPECT_TRUE(Loaded(run, "libSDL2")) << run.err;
}

// The executable alone, hard-linked into a folder of its own (a copy would cost its whole size).
class WithoutTheModule : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(BR_EXECUTABLE).parent_path() / ("no-display-module-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        std::error_code error;
        fs::create_hard_link(BR_EXECUTABLE, folder_ / "balance-runner", error);
        if (error) GTEST_SKIP() << "cannot hard-link the executable: " << error.message();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Outcome Run(const std::string& arguments, const std::string& environment = "") {
        return RunIn(folder_, environment, (folder_ / "balance-runner").string(),
                     arguments + " --data-dir '" + (folder_ / "data").string() + "'");
    }
    fs::path folder_;
};

TEST_F(WithoutTheModule, AHeadlessRunPlaysTheSameGame) {
    const std::string play =
        "--headless --autoplay --frames 900 --scene '" + kDisplayTestScene + "' --trace ";
    test_support::ScratchFolder dir("br-display-module");
    const fs::path withModule = dir.path() / "with.jsonl";
    ASSERT_EQ(
        RunIn(dir.path(), "", BR_EXECUTABLE,
              play + "'" + withModule.string() + "' --data-dir '" + (dir.path() / "data").string() + "'")
            .exitCode,
        0);
    const fs::path without = folder_ / "without.jsonl";
    Outcome run = Run(play + "'" + without.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = ReadText(without);
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace, ReadText(withModule));
}

TEST_F(WithoutTheModule, AScreenshotOrAWindowFailsWithOneLineNamingTheModule) {
    const std::string screenshot = "--headless --scene '" BR_FIXTURES_DIR
                                   "/render/red_cube.scene.json' --screenshot '" +
                                   (folder_ / "never.png").string() + "'";
    for (const std::string& arguments : {screenshot, std::string("--frames 1")}) {
        Outcome run = Run(arguments, "timeout 60");
        EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("balance-runner-display.so"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder_ / "never.png"));
}

}  // namespace

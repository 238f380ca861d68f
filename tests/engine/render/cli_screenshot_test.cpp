// The executable's --screenshot: a PNG of the screen size, or one error line and exit code 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gl_test_context.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind: its exit code and everything it wrote to standard error.
struct Outcome {
    int exitCode;
    std::string errors;
};

// Runs the executable through the shell and waits for it to end. `environment` is put before the
// command as it stands, so it can be empty or an `env` call with its options. `arguments` is not
// quoted here, so callers put their own quotes around paths.
Outcome Execute(const std::string& environment, const std::string& arguments) {
    // Per process: ctest runs the cases of this file side by side.
    std::string errFile = ::testing::TempDir() + "screenshot_stderr_" + std::to_string(getpid()) + ".txt";
    std::string command = environment + " '" BR_EXECUTABLE "' " + arguments + " 2>'" + errFile + "'";
    int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not the exit code itself, so the code has to be taken out
    // of it.
    return {WEXITSTATUS(status), text.str()};
}

bool ExecutableBuilt() {
    return fs::exists(BR_EXECUTABLE);
}

TEST(CliScreenshot, WritesAPngOfTheScreenSizeAtTheChosenFrame) {
    if (!ExecutableBuilt()) GTEST_SKIP() << "balance-runner is not built";
    REQUIRE_GL();
    std::string out = ::testing::TempDir() + "cli_shot.png";
    // A picture left by an earlier run would let the test pass even if this run wrote none.
    fs::remove(out);
    Outcome run = Execute("", "--headless --scene '" BR_FIXTURES_DIR
                              "/render/red_cube.scene.json' --screen 300x200 "
                              "--screenshot '" +
                                  out + "' --at-frame 3");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    SDL_Surface* image = IMG_Load(out.c_str());
    ASSERT_NE(image, nullptr);
    // Width and height differ, so swapping them would be noticed.
    EXPECT_EQ(image->w, 300);
    EXPECT_EQ(image->h, 200);
    SDL_FreeSurface(image);
}

// There is no REQUIRE_GL here, because the run is meant to find no context even on a machine that
// has one.
TEST(CliScreenshot, WithoutAnyGlContextOneErrorLineAndExitCode2) {
    if (!ExecutableBuilt()) GTEST_SKIP() << "balance-runner is not built";
    // No display, and Mesa pointed at folders without drivers.
    Outcome run = Execute(
        "env -u DISPLAY -u WAYLAND_DISPLAY LIBGL_DRIVERS_PATH=/nonexistent "
        "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent",
        "--headless --scene '" BR_FIXTURES_DIR
        "/render/red_cube.scene.json' "
        "--screenshot '" +
            ::testing::TempDir() + "never.png' --at-frame 2");
    EXPECT_EQ(run.exitCode, 2);
    // Counting newlines proves there is exactly one line, so extra output from a library would
    // fail the test too.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("no OpenGL context"), std::string::npos) << run.errors;
}

}  // namespace

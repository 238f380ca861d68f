/*
 * Keeps one GL context for the whole test program and, where no display is set, can start a
 * private Xvfb for it. The first call to Context tries to create it and stores the result with the
 * reason for a failure; later calls reuse both and make the context current again. Context and
 * EnsureDisplay share one PrivateDisplay, whose destructor stops the server at program exit.
 */
#include "gl_test_context.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace testing_gl {

namespace {
// An Xvfb this test program started itself, stopped (by its own pid) when the program ends.
struct PrivateDisplay {
    pid_t pid = 0;
    ~PrivateDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Start() {
        // The process id spreads test programs over displays 90 to 589: pid 1234 gives 90 + 234,
        // so ":324".
        std::string display = ":" + std::to_string(90 + getpid() % 500);
        const char* argv[] = {"Xvfb",       display.c_str(), "-screen", "0",
                              "640x480x24", "-nolisten",     "tcp",     nullptr};
        if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            // Zero tells the destructor that there is no child to stop.
            pid = 0;
            return false;
        }
        setenv("DISPLAY", display.c_str(), 1);
        // The spawn returns before the server is ready to accept connections.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return true;
    }
};

PrivateDisplay& Display() {
    static PrivateDisplay display;
    return display;
}

}  // namespace

bool EnsureDisplay() {
    if (std::getenv("DISPLAY")) return true;
    return Display().Start();
}

std::unique_ptr<engine::OffscreenContext>& Shared() {
    static std::unique_ptr<engine::OffscreenContext> context;
    return context;
}

void ReleaseContext() {
    if (Shared()) Shared()->Release();
}

engine::OffscreenContext* Context(std::string& whyNot) {
    static std::string reason;
    static bool tried = false;
    std::unique_ptr<engine::OffscreenContext>& context = Shared();
    if (!tried) {
        // Set before the attempt, so a failure is not retried by every later test.
        tried = true;
        context = [] {
            std::string error;
            auto made = engine::OffscreenContext::Create(error);
            if (!made && !std::getenv("DISPLAY") && Display().Start())
                made = engine::OffscreenContext::Create(error);
            reason = error;
            return made;
        }();
    }
    whyNot = reason;
    if (context) context->MakeCurrent();
    return context.get();
}

}  // namespace testing_gl

// The game in a window: the same World as a headless run, with the GL renderer, real frame time
// and the window's events.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/runs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/setup/platform_versions.h"
#include "engine/window/window.h"

namespace app {

namespace {
void Fail(const std::string& message) {
    std::fprintf(stderr, "balance-runner: error: %s\n", message.c_str());
}

}  // namespace

int RunWindowed(const Options& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.screenWidth;
    windowOptions.height = options.screenHeight;
    std::string error;
    // The window (and its GL context) outlives the World, whose renderer's GL objects live in it.
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        Fail(error + " (try --headless)");
        return 2;
    }
    engine::log::Info(engine::GlVersion());
    auto world = std::make_unique<engine::World>();
    std::ofstream traceFile;
    if (error = OpenTrace(options, *world, traceFile); !error.empty()) {
        Fail(error);
        return 2;
    }
    if (error = PrepareWorld(*world, options); !error.empty()) {
        Fail(error);
        return 2;
    }
    if (!engine::InstallRenderer(*world, false, error)) {
        Fail("the renderer cannot start: " + error);
        return 2;
    }
    if (world->buildScenes().empty()) {
        Fail("no scene to run: give --scene FILE");
        return 2;
    }
    if (error = world->LoadSceneFileNow(world->buildScenes().front()); !error.empty()) {
        Fail(error);
        return 2;
    }
    engine::Window::Run(*window, *world);
    world.reset();
    return 0;
}

}  // namespace app

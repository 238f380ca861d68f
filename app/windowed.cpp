// The game in a window: the same World as a headless run, with the GL renderer, real frame time
// and the window's events.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/runs.h"
#include "engine/core/world.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/window/window.h"

namespace app {

namespace {
void Fail(const std::string& message) {
    std::fprintf(stderr, "balance-runner: error: %s\n", message.c_str());
}

// Escape pauses the game and resumes it: game time stands still (the time scale is 0) and the
// application-pause hooks run, as when the window loses focus.
struct EscapePause {
    engine::World* world = nullptr;
    bool paused = false;
    float keptTimeScale = 1;

    static int Watch(void* data, SDL_Event* event) {
        auto* self = static_cast<EscapePause*>(data);
        if (event->type != SDL_KEYDOWN || event->key.repeat || event->key.keysym.sym != SDLK_ESCAPE) return 0;
        engine::World& world = *self->world;
        self->paused = !self->paused;
        if (self->paused) {
            self->keptTimeScale = world.time().timeScale;
            world.time().timeScale = 0;
        } else {
            world.time().timeScale = self->keptTimeScale;
        }
        world.SetApplicationPaused(self->paused);
        return 0;
    }
};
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
    const std::string startScene = StartScene(*world, options);
    if (startScene.empty()) {
        Fail("no scene to run: give --scene FILE");
        return 2;
    }
    if (error = world->LoadSceneFileNow(startScene); !error.empty()) {
        Fail(error);
        return 2;
    }
    EscapePause escape{world.get()};
    SDL_AddEventWatch(&EscapePause::Watch, &escape);
    engine::Window::Run(*window, *world);
    SDL_DelEventWatch(&EscapePause::Watch, &escape);
    world.reset();
    return 0;
}

}  // namespace app

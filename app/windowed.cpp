// The game in a window: the same World as a headless run, with the GL renderer, real frame time
// and the window's events.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/development_providers.h"
#include "app/runs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/json_text.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/preferences.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/setup/platform_versions.h"
#include "engine/window/window.h"

namespace app {

namespace {

// Where the window was when the game last closed, kept in the preferences.
constexpr const char* kWindowX = "window.x";
constexpr const char* kWindowY = "window.y";
constexpr const char* kWindowWidth = "window.width";
constexpr const char* kWindowHeight = "window.height";
constexpr const char* kWindowFullscreen = "window.fullscreen";

std::filesystem::path PreferencesFolder(const Options& options) {
    return options.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(options.dataDir);
}

// The remembered placement (a size given with --screen wins over the remembered one).
void RestorePlacement(const Options& options, engine::WindowOptions& window) {
    const engine::Preferences prefs(PreferencesFolder(options));
    if (!options.screenGiven && prefs.HasKey(kWindowWidth) && prefs.HasKey(kWindowHeight)) {
        window.width = prefs.GetInt(kWindowWidth, window.width);
        window.height = prefs.GetInt(kWindowHeight, window.height);
    }
    if (prefs.HasKey(kWindowX) && prefs.HasKey(kWindowY)) {
        window.hasPosition = true;
        window.x = prefs.GetInt(kWindowX);
        window.y = prefs.GetInt(kWindowY);
    }
    window.fullscreen = prefs.GetInt(kWindowFullscreen, 0) != 0;
}

void RememberPlacement(const engine::Window& window, engine::World& world) {
    auto* prefs = world.Get<engine::Preferences>();
    if (!prefs) return;
    const engine::WindowPlacement p = window.placement();
    if (p.hasPosition) {
        prefs->SetInt(kWindowX, p.x);
        prefs->SetInt(kWindowY, p.y);
    }
    prefs->SetInt(kWindowWidth, p.width);
    prefs->SetInt(kWindowHeight, p.height);
    prefs->SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
}

// The windowed run itself, bound inside this file: in the desktop executable's window-system module,
// a call of RunWindowed would reach the executable's own RunWindowed, which loads this module.
int RunInWindow(const Options& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.screenWidth;
    windowOptions.height = options.screenHeight;
    RestorePlacement(options, windowOptions);
    std::string error;
    // The window (and its GL context) outlives the World, whose renderer's GL objects live in it.
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        PrintError(error + " (try --headless)");
        return 2;
    }
    engine::log::Info(engine::SdlVersion());
    engine::log::Info(engine::GlVersion());
    auto world = std::make_unique<engine::World>();
    std::ofstream traceFile;
    if (error = PrepareWorld(*world, options); !error.empty()) {
        PrintError(error);
        return 2;
    }
    // A scene whose level list holds a level that cannot be built still opens: the error line goes
    // to the log and the game stays on its start panel, which names the level.
    world->SetLoadChecksFail(false);
    if (!engine::InstallRenderer(*world, false, error)) {
        PrintError("the renderer cannot start: " + error);
        return 2;
    }
    const std::string startScene = StartScene(*world, options);
    if (startScene.empty()) {
        PrintError("no scene to run: give --scene FILE");
        return 2;
    }
    // Unbuffered: a window session's trace is on disk as it happens, for whoever watches it, and
    // a session that is killed keeps every line it wrote.
    traceFile.rdbuf()->pubsetbuf(nullptr, 0);
    if (error = OpenTrace(options, *world, traceFile); !error.empty()) {
        PrintError(error);
        return 2;
    }
    if (error = LoadFirstScene(*world, options, startScene); !error.empty()) {
        PrintError(error);
        return 2;
    }
    engine::Window::Run(*window, *world);
    RememberPlacement(*window, *world);
    if (error = WriteRecording(options, *world); !error.empty()) {
        PrintError(error);
        return 2;
    }
    world.reset();
    if (error = CloseTrace(options, traceFile); !error.empty()) {
        PrintError(error);
        return 2;
    }
    return 0;
}

}  // namespace

int RunWindowed(const Options& options) {
    return RunInWindow(options);
}

}  // namespace app

// The windowed run's entry in the window-system module, for the desktop executable.
extern "C" int br_run_windowed(const app::Options& options) {
    return app::RunInWindow(options);
}

// The game window: an SDL2 window with an OpenGL 3.3 core context (vsync on), resizable and
// HiDPI-aware, that feeds its events to a World. In the browser it is the page's canvas with an
// OpenGL ES 3.0 (WebGL 2) context, and the page drives the loop (engine/window/main_loop.h).
//
// Screen sizes and pointer positions are in drawable pixels (physical pixels on HiDPI screens),
// with the origin at the bottom left as everywhere in the engine.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/window/pause_reasons.h"
#include "engine/window/window_placement.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

struct WindowOptions {
    std::string title = "balance-runner";
    int width = 540;  // window size in screen points
    int height = 960;
    bool vsync = true;
    // A remembered position and fullscreen state; the window is fitted to the display either way.
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;
};

class Window {
public:
    // An open window with a current GL context, or null with the reason in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: input to the Input subsystem, size changes to Graphics and
    // Input, Escape, focus loss and minimising as a pause (see PauseReasons: game time stands
    // still and the application-pause hooks run), closing as a quit request.
    void PumpEvents(World& world);
    // Shows the frame just drawn.
    void Present();
    int drawableWidth() const;
    // The windowed size and position (kept while fullscreen) and whether it is fullscreen.
    WindowPlacement placement() const;
    void ToggleFullscreen();
    int drawableHeight() const;
    bool closeRequested() const { return closeRequested_; }

    // The windowed game loop: events, one frame of the fixed frame time (1/60 s), present, wait
    // for the next frame; until the World or the window asks to stop.
    static void Run(Window& window, World& world);

private:
    Window() = default;
    void Feed(World& world, const SDL_Event& event);
    void ApplyDrawableSize(World& world);
    // Escape and, while paused, the pointer: true when the event was used up here.
    bool HandlePauseInput(World& world, const SDL_Event& event);
    // F11 and Alt+Enter: true when the event was used up here.
    bool HandleFullscreenKeys(const SDL_Event& event);
    void RememberWindowedPlacement();
    void ApplyPause(World& world, PauseReasons::Change change);
    // Whether the swaps wait for a 60 Hz display's vertical sync.
    bool VsyncAt60() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closeRequested_ = false;
    PauseReasons pause_;
    WindowPlacement windowed_;  // the last placement out of fullscreen
    float keptTimeScale_ = 1;
    // The release (and the moves before it) of the click that resumed the game.
    bool swallowRelease_ = false;
};

}  // namespace engine

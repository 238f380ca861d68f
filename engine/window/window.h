// The game window: an SDL2 window with an OpenGL 3.3 core context (vsync on), resizable and
// HiDPI-aware, that feeds its events to a World. In the browser it is the page's canvas with an
// OpenGL ES 3.0 (WebGL 2) context, and the page drives the loop (engine/window/main_loop.h).
//
// Screen sizes and pointer positions are in drawable pixels (physical pixels on HiDPI screens),
// with the origin at the bottom left as everywhere in the engine.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

struct WindowOptions {
    std::string title = "balance-runner";
    int width = 540;  // window size in screen points
    int height = 960;
    bool vsync = true;
};

class Window {
public:
    // An open window with a current GL context, or null with the reason in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: input to the Input subsystem, size changes to Graphics and
    // Input, focus loss and return as application pause, closing as a quit request.
    void PumpEvents(World& world);
    // Shows the frame just drawn.
    void Present();
    int drawableWidth() const;
    int drawableHeight() const;
    bool closeRequested() const { return closeRequested_; }

    // The windowed game loop: events, one frame of measured real time, present; until the World
    // or the window asks to stop. Physics catch-up after a stall is capped by the World.
    static void Run(Window& window, World& world);

private:
    Window() = default;
    void Feed(World& world, const SDL_Event& event);
    void ApplyDrawableSize(World& world);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closeRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine

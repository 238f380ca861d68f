#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    Input::ApplySdlTouchHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(16, options.width), std::max(16, options.height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where offered, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::ApplyDrawableSize(World& world) {
    const int w = drawableWidth(), h = drawableHeight();
    if (auto* g = world.Get<Graphics>()) g->SetScreenSize(w, h);
    if (auto* input = world.Get<Input>()) input->SetScreenSize(w, h);
}

void Window::Feed(World& world, const SDL_Event& event) {
    Input* input = world.Get<Input>();
    // Mouse positions come in window points; the engine counts drawable pixels.
    int pointsW = 1, pointsH = 1;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(1, pointsW));
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(1, pointsH));
    SDL_Event scaled = event;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            scaled.button.x = static_cast<int>(static_cast<float>(event.button.x) * sx);
            scaled.button.y = static_cast<int>(static_cast<float>(event.button.y) * sy);
            break;
        case SDL_MOUSEMOTION:
            scaled.motion.x = static_cast<int>(static_cast<float>(event.motion.x) * sx);
            scaled.motion.y = static_cast<int>(static_cast<float>(event.motion.y) * sy);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                ApplyDrawableSize(world);
                return;
            }
            // Only changes count: the first focus of a new window is no resume.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
                paused_ = true;
                world.SetApplicationPaused(true);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
                paused_ = false;
                world.SetApplicationPaused(false);
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                world.Quit();
            }
            return;
        case SDL_QUIT:
            closeRequested_ = true;
            world.Quit();
            return;
        default:
            break;
    }
    if (input) input->FeedSdlEvent(scaled);
}

void Window::PumpEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Feed(world, event);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

void Window::Run(Window& window, World& world) {
    using Clock = std::chrono::steady_clock;
    window.ApplyDrawableSize(world);
    world.SetMaxPhysicsStepsPerFrame(5);
    auto last = Clock::now();
    while (!world.QuitRequested() && !window.closeRequested()) {
        window.PumpEvents(world);
        if (world.QuitRequested()) break;
        auto now = Clock::now();
        // Real time, so the game runs at the same speed at any frame rate; a long stall (a
        // dragged window, a debugger) counts as a quarter of a second at most.
        float delta = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
        last = now;
        world.RunFrame(delta);
        window.Present();
    }
}

}  // namespace engine

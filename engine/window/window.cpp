/*
 * Opens an SDL window with a GL context, passes its events to a world and runs the frame loop. Run
 * pumps events, advances the world, presents, then paces. Feed offers each event to the fullscreen
 * keys and the pause handling first, and scales mouse positions to drawable pixels before Input
 * gets them. pause_ decides whether the game is paused, and ApplyPause carries its changes over to
 * the world. windowed_ holds the last ordinary size and position, so placement() can report them
 * even in fullscreen.
 */
#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/main_loop.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (error = NoDisplayProblem(false); !error.empty()) return nullptr;
    Input::ApplySdlTouchHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    if (error = NoDisplayProblem(true); !error.empty()) {
        // No Window exists yet whose destructor could balance the init, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // GL attributes must be set before SDL_CreateWindow, which chooses the pixel format from them.
    RequestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The first click on an unfocused window acts, as a tap would.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    WindowPlacement wanted{options.x,      options.y,          options.width,
                           options.height, options.fullscreen, options.hasPosition};
    SDL_Rect usable{};
    int display = 0;
    if (options.hasPosition) {
        const SDL_Point corner{options.x, options.y};
        // Picks the display holding the wanted top-left corner: with two 1920-wide displays side
        // by side, x 1920 falls on the second. If none holds it, display 0 stays.
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) display = i;
        }
    }
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
    const WindowPlacement fitted = FitPlacement(wanted, {usable.x, usable.y, usable.w, usable.h});
    const int x = fitted.hasPosition ? fitted.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = fitted.hasPosition ? fitted.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, fitted.width, fitted.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // With window_ null the destructor skips this call, so it is made here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // From here a plain return is enough: w's destructor destroys the window and quits the
        // subsystem. The error text is read before that happens.
        error = std::string("no ") + GlContextName() + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Taken before any switch to fullscreen, so that windowed_ starts with a real windowed
    // placement.
    w->RememberWindowedPlacement();
    if (options.fullscreen) w->ToggleFullscreen();
    // Adaptive vsync where offered, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return w;
}

Window::~Window() {
    // The context goes before its window. The subsystem is quit only if a window was made, since
    // Open does it itself on earlier failures.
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

// Graphics and Input must be given the same size, or pointer positions would no longer match what
// is drawn.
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
    // On a high-DPI display a window 800 points wide may have 1600 drawable pixels: sx is then 2
    // and a mouse x of 100 becomes 200. The max guards against dividing by zero.
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(1, pointsW));
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(1, pointsH));
    // Events taken here do not reach Input.
    if (HandleFullscreenKeys(event) || HandlePauseInput(world, event)) return;
    // The event is const, so the scaling is done on a copy.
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
                RememberWindowedPlacement();
                return;
            }
            if (event.window.event == SDL_WINDOWEVENT_MOVED) RememberWindowedPlacement();
            // Only changes count: the first focus of a new window is no resume. A browser tab
            // that is hidden pauses like a window that loses focus.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN)
                ApplyPause(world, pause_.FocusLost());
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN)
                ApplyPause(world, pause_.FocusGained());
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                world.Quit();
            }
            // Window events end here; none is passed on to Input.
            return;
        case SDL_QUIT:
            closeRequested_ = true;
            world.Quit();
            return;
        // Keys and touches go on unscaled; SDL gives finger positions as fractions of the window,
        // not in points.
        default:
            break;
    }
    if (input) input->FeedSdlEvent(scaled);
}

void Window::RememberWindowedPlacement() {
    // Sizes in these states are not the ones to restore, so the last ordinary placement is kept.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.hasPosition = true;
}

WindowPlacement Window::placement() const {
    // Position and size are the remembered windowed ones; only the fullscreen flag is read live.
    WindowPlacement p = windowed_;
    p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
}

void Window::ToggleFullscreen() {
    const bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Must come before the switch; afterwards the window reports its fullscreen size.
    if (!isFullscreen) RememberWindowedPlacement();
    // FULLSCREEN_DESKTOP keeps the desktop's video mode. Its bits include SDL_WINDOW_FULLSCREEN,
    // so the flag tests in this class recognise it.
    SDL_SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::HandleFullscreenKeys(const SDL_Event& event) {
    // Key repeats are ignored, or holding F11 would flip the window back and forth.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    ToggleFullscreen();
    return true;
}

bool Window::HandlePauseInput(World& world, const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
        // A held Escape must not flip the pause with each repeat, yet the repeats are still taken
        // so that Input does not see them.
        if (!event.key.repeat) ApplyPause(world, pause_.TogglePlayerPause());
        return true;
    }
    // While paused the pointer does not reach the game (a held finger would go on acting on it);
    // a click on the paused window resumes, and its release is not a press either.
    const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN ||
                         event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
    if (!pointer) return false;
    if (pause_.paused()) {
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) {
            // The press that resumes is itself withheld, so its release must be too: the game
            // would otherwise see a release without a press.
            swallowRelease_ = true;
            ApplyPause(world, pause_.PlayerResume());
        }
        return true;
    }
    if (swallowRelease_ && (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP)) {
        swallowRelease_ = false;
        return true;
    }
    // Moves between the resuming press and its release are withheld as well.
    return swallowRelease_ && event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_FINGERDOWN;
}

void Window::ApplyPause(World& world, PauseReasons::Change change) {
    // Game time stands still (the time scale is 0) and the application-pause hooks run.
    if (change == PauseReasons::Change::Paused) {
        // PauseReasons reports Paused only on the step from running to paused, so a second reason
        // cannot overwrite the kept scale with 0. A game at 0.5 goes to 0 and comes back to 0.5.
        keptTimeScale_ = world.time().timeScale;
        world.time().timeScale = 0;
        world.SetApplicationPaused(true);
    } else if (change == PauseReasons::Change::Resumed) {
        world.time().timeScale = keptTimeScale_;
        world.SetApplicationPaused(false);
    }
}

void Window::PumpEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Feed(world, event);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// Asks about the display the window is on now, so the answer can change when it is moved.
// VsyncMatches allows a difference of 1 Hz: a reported 59 passes, 144 does not.
bool Window::VsyncAt60() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    return VsyncMatches(mode.refresh_rate, SDL_GL_GetSwapInterval());
}

void Window::Run(Window& window, World& world) {
    window.ApplyDrawableSize(world);
    world.SetMaxPhysicsStepsPerFrame(5);
    // Every frame advances the game by the same fixed time, as a headless run does, and the pacer
    // holds the loop at that rate: by vsync on a 60 Hz display, by sleeping on any other. In the
    // browser the page calls each frame at the display's refresh and the loop must not sleep.
    auto pacer = std::make_shared<FramePacer>();
    // window and world are captured by reference and must outlive the loop; pacer is shared, so
    // the stored lambda keeps it alive.
    RunMainLoop([&window, &world, pacer]() {
        if (world.QuitRequested() || window.closeRequested()) return false;
        window.PumpEvents(world);
        // The events just pumped may have asked to quit; no further frame is run then.
        if (world.QuitRequested()) return false;
        pacer->SetVsyncPaces(window.VsyncAt60() || MainLoopPacedByDisplay());
        world.RunFrame(pacer->frameTime());
        window.Present();
        // Waits after the swap, because with vsync the swap may already have used up the time.
        if (!MainLoopPacedByDisplay()) pacer->WaitForNextFrame();
        return true;
    });
}

}  // namespace engine

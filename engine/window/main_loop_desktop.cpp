/*
 * Supplies the desktop side of the main loop: the GL context attributes, a plain blocking loop and
 * a display check that looks first at the environment, then at the driver SDL chose.
 */
#include <SDL.h>

#include <cstdlib>

#include "engine/window/main_loop.h"

namespace engine {

namespace {
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value;
}
}  // namespace

std::string NoDisplayProblem(bool videoStarted) {
    // A driver named by the user is accepted, even one that shows nothing.
    if (IsSet("SDL_VIDEODRIVER")) return {};
    if (!videoStarted) {
        if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
            return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return {};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is running, and std::string must not be built from null.
    std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy")
        return "no display to open a window on (the display in DISPLAY or WAYLAND_DISPLAY cannot be reached)";
    return {};
}

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* GlContextName() {
    return "OpenGL 3.3 core";
}

bool MainLoopPacedByDisplay() {
    return false;
}

void RunMainLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

}  // namespace engine

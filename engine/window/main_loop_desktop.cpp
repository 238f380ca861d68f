#include <SDL.h>

#include "engine/window/main_loop.h"

namespace engine {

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

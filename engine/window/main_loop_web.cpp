#include <SDL.h>
#include <emscripten.h>

#include <memory>

#include "engine/window/main_loop.h"

namespace engine {

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

const char* GlContextName() {
    return "OpenGL ES 3.0 (WebGL 2)";
}

namespace {
void Step(void* data) {
    auto* frame = static_cast<std::function<bool()>*>(data);
    if (!(*frame)()) emscripten_cancel_main_loop();
}
}  // namespace

std::string NoDisplayProblem(bool /*videoStarted*/) {
    return {};
}

bool MainLoopPacedByDisplay() {
    return true;
}

void RunMainLoop(std::function<bool()> frame) {
    // The page keeps calling until the game quits, long after this function's caller is gone
    // from the call stack, so the frame lives on the heap for the life of the page.
    auto* kept = new std::function<bool()>(std::move(frame));
    // 0: one frame per display refresh; 1: leave main without unwinding, as an endless loop would.
    emscripten_set_main_loop_arg(&Step, kept, 0, 1);
}

}  // namespace engine

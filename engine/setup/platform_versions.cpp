/*
 * Turns the version data of SDL, Bullet and OpenGL into one line of text each.
 */
#include "engine/setup/platform_versions.h"

#include <SDL.h>

#include <LinearMath/btScalar.h>

#include "engine/render/gl/gl_api.h"

namespace engine {

std::string SdlVersion() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    // The linked version comes from the running library, the built one from the headers, so they
    // can differ.
    SDL_version built{};
    SDL_VERSION(&built);
    auto text = [](const SDL_version& v) {
        return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    };
    return "SDL " + text(linked) + " (built with " + text(built) + ")";
}

std::string BulletVersion() {
    const int v = btGetVersion();
    return "Bullet " + std::to_string(v / 100) + "." + std::to_string(v % 100);
}

std::string GlVersion() {
    auto read = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString gives null on failure, and a std::string must not be made from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + read(GL_VERSION) + " on " + read(GL_RENDERER);
}

}  // namespace engine

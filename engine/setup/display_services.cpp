/*
 * Puts SDL, GL and the font code behind the DisplayServices interface, so that callers reach them
 * without SDL or GL headers. One object without state forwards each call to a free function of the
 * engine; LinkedDisplayServices and the C entry at the end both hand out that object.
 */
#include "engine/setup/display_services.h"

#include <SDL.h>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/screenshot.h"
#include "engine/setup/platform_versions.h"
#include "engine/text/font_library.h"

namespace engine {

std::string SdlVersion() {
    SDL_version linked{};
    // The running library can differ from the headers compiled against, so both are read: the call
    // asks the library, the macro gives the header's numbers.
    SDL_GetVersion(&linked);
    SDL_version built{};
    SDL_VERSION(&built);
    auto text = [](const SDL_version& v) {
        return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    };
    return "SDL " + text(linked) + " (built with " + text(built) + ")";
}

std::string GlVersion() {
    auto read = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString returns null on an error, which std::string must not be built from.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + read(GL_VERSION) + " on " + read(GL_RENDERER);
}

namespace {

class SdlDisplayServices final : public DisplayServices {
public:
    std::unique_ptr<FontLibrary> MakeFontLibrary(AssetLibrary& assets) const override {
        // Without the qualifier the name would find this member, not the free function.
        return engine::MakeFontLibrary(assets);
    }
    std::unique_ptr<Screenshot> MakeScreenshot(std::string path, int64_t frame) const override {
        return engine::MakeScreenshot(std::move(path), frame);
    }
    std::string SdlVersion() const override { return engine::SdlVersion(); }
    std::string GlVersion() const override { return engine::GlVersion(); }
};

}  // namespace

const DisplayServices& LinkedDisplayServices() {
    static const SdlDisplayServices services;
    return services;
}

}  // namespace engine

// The display module's entry, looked up by name when the executable loads the module.
extern "C" const engine::DisplayServices* br_display_services() {
    return &engine::LinkedDisplayServices();
}

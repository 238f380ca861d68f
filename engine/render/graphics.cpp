/*
 * Keeps the screen size, picks the main camera and opens the font library when text is first
 * needed. ScreenWidth and ScreenHeight read the size through the World, so callers get a usable
 * number even where no Graphics is installed.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/setup/display_services.h"
#include "engine/text/font_library.h"

namespace engine {

Graphics::Graphics(World& world, int screenWidth, int screenHeight) : world_(world) {
    SetScreenSize(screenWidth, screenHeight);
}

Graphics::~Graphics() = default;

namespace {

// Texts drawn where the window-system side cannot be loaded: empty images, as without a Graphics.
class NoFontLibrary final : public FontLibrary {
public:
    TextImage Render(const std::string&, int, const std::string&, HorizontalAlign, int) override {
        return {};
    }
};

}  // namespace

FontLibrary& Graphics::fonts() {
    if (!fonts_) {
        std::string error;
        if (const DisplayServices* display = Display(error)) {
            fonts_ = display->MakeFontLibrary(world_.assets());
        } else {
            log::Warning("text cannot be drawn: " + error);
            fonts_ = std::make_unique<NoFontLibrary>();
        }
    }
    return *fonts_;
}

void Graphics::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

Camera* Graphics::MainCamera() const {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 2, 0, 0 give the second one.
    for (Camera* c : cameras_)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

int ScreenWidth(const World& world) {
    const Graphics* g = world.Get<Graphics>();
    return g ? g->screenWidth() : 540;
}

int ScreenHeight(const World& world) {
    const Graphics* g = world.Get<Graphics>();
    return g ? g->screenHeight() : 960;
}

}  // namespace engine

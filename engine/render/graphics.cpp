/*
 * Keeps the screen size and picks the main camera, with fallback sizes for a World that has no
 * Graphics.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/text/font_library.h"

namespace engine {

Graphics::Graphics(World& world, int screenWidth, int screenHeight) : world_(world) {
    SetScreenSize(screenWidth, screenHeight);
}

// Defined here because unique_ptr needs the full FontLibrary type to delete it.
Graphics::~Graphics() = default;

FontLibrary& Graphics::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>(world_.assets());
    return *fonts_;
}

void Graphics::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

Camera* Graphics::MainCamera() const {
    Camera* best = nullptr;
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

/*
 * Captures one frame by switching the World's drawing on for that frame alone, then reading it
 * back and writing it out. Prepare must succeed first; BeforeFrame and AfterFrame then go around
 * each frame.
 */
#include "engine/render/gl/screenshot.h"

#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/png.h"

namespace engine {

Screenshot::Screenshot(std::string path, int64_t frame) : path_(std::move(path)), frame_(frame) {}
Screenshot::~Screenshot() = default;

bool Screenshot::Prepare(World& world, std::string& error) {
    std::string why;
    context_ = OffscreenContext::Create(why);
    if (!context_) {
        error = "no OpenGL context is available for a screenshot (" + why + ")";
        return false;
    }
    renderer_ = InstallRenderer(world, true, why);
    if (!renderer_) {
        error = "the renderer cannot start: " + why;
        return false;
    }
    // InstallRenderer has just turned drawing on.
    world.SetDrawing(false);
    return true;
}

void Screenshot::BeforeFrame(World& world) {
    // The count rises during the frame: for frame 5 it is 4 here and 5 in AfterFrame.
    world.SetDrawing(renderer_ && world.time().frameCount + 1 == frame_);
}

bool Screenshot::AfterFrame(World& world, std::string& error) {
    if (!renderer_ || written_ || world.time().frameCount != frame_) return true;
    world.SetDrawing(false);
    int width = 0, height = 0;
    auto pixels = renderer_->ReadPixels(width, height);
    if (!WritePng(path_, width, height, pixels, error)) return false;
    written_ = true;
    return true;
}

}  // namespace engine

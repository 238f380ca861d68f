/*
 * Draws one chosen frame of a run into an offscreen framebuffer and saves it as a PNG. Prepare
 * must succeed first, as it makes the context and installs the renderer; BeforeFrame then switches
 * the World's drawing on for the chosen frame alone, and AfterFrame reads the pixels back and
 * writes them.
 */
#include "engine/render/gl/screenshot.h"

#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/png.h"

namespace engine {

namespace {

class OffscreenScreenshot final : public Screenshot {
public:
    OffscreenScreenshot(std::string path, int64_t frame) : path_(std::move(path)), frame_(frame) {}

    bool Prepare(World& world, std::string& error) override;
    void BeforeFrame(World& world) override;
    bool AfterFrame(World& world, std::string& error) override;
    bool written() const override { return written_; }

private:
    std::string path_;
    int64_t frame_;
    std::unique_ptr<OffscreenContext> context_;
    // Not owned: the World holds the renderer. Null until Prepare succeeds, which turns the
    // per-frame calls into no-ops.
    GlRenderer* renderer_ = nullptr;
    bool written_ = false;
};

bool OffscreenScreenshot::Prepare(World& world, std::string& error) {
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
    // InstallRenderer turned drawing on; off again until BeforeFrame reaches the chosen frame.
    world.SetDrawing(false);
    return true;
}

void OffscreenScreenshot::BeforeFrame(World& world) {
    // The count still holds the previous frame here: for frame 10 it reads 9 now and 10 in
    // AfterFrame.
    world.SetDrawing(renderer_ && world.time().frameCount + 1 == frame_);
}

bool OffscreenScreenshot::AfterFrame(World& world, std::string& error) {
    // Any other frame is no failure, so it reports true.
    if (!renderer_ || written_ || world.time().frameCount != frame_) return true;
    world.SetDrawing(false);
    int width = 0, height = 0;
    auto pixels = renderer_->ReadPixels(width, height);
    if (!WritePng(path_, width, height, pixels, error)) return false;
    written_ = true;
    return true;
}

}  // namespace

std::unique_ptr<Screenshot> MakeScreenshot(std::string path, int64_t frame) {
    return std::make_unique<OffscreenScreenshot>(std::move(path), frame);
}

}  // namespace engine

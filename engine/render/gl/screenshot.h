// A screenshot of one frame of a headless run: draws that frame offscreen and writes a PNG of the
// screen size. Frames before it are not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;
class GlRenderer;
class OffscreenContext;

class Screenshot {
public:
    Screenshot(std::string path, int64_t frame);
    ~Screenshot();

    // Makes a GL context and installs the renderer; false with one line in `error` when no GL
    // context can be had.
    bool Prepare(World& world, std::string& error);
    // Call before and after each frame: the chosen frame is drawn and written.
    void BeforeFrame(World& world);
    // False with `error` set when the PNG could not be written.
    bool AfterFrame(World& world, std::string& error);
    bool written() const { return written_; }

private:
    std::string path_;
    int64_t frame_;
    std::unique_ptr<OffscreenContext> context_;
    GlRenderer* renderer_ = nullptr;
    bool written_ = false;
};

}  // namespace engine

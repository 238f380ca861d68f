// A screenshot of one frame of a headless run: draws that frame offscreen and writes a PNG of the
// screen size. Frames before it are not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;

// An interface, so that a headless run needs no GL until it takes a screenshot: the implementation
// lives on the window-system side of the platform layer (display_services.h).
class Screenshot {
public:
    virtual ~Screenshot() = default;

    // Makes a GL context and installs the renderer; false with one line in `error` when no GL
    // context can be had.
    virtual bool Prepare(World& world, std::string& error) = 0;
    // Call before and after each frame: the chosen frame is drawn and written.
    virtual void BeforeFrame(World& world) = 0;
    // False with `error` set when the PNG could not be written.
    virtual bool AfterFrame(World& world, std::string& error) = 0;
    virtual bool written() const = 0;
};

// The screenshot of frame `frame` into the PNG file `path`. Code outside the window-system side gets
// one through Display()->MakeScreenshot, which loads that side first where it is a module of its own.
std::unique_ptr<Screenshot> MakeScreenshot(std::string path, int64_t frame);

}  // namespace engine

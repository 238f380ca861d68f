// An OpenGL 3.3 core context without a visible window, for screenshots, tests and benchmarks:
// a surfaceless EGL context through Mesa, or else a hidden SDL window when a display (such as
// Xvfb) is there. Drawing goes to a framebuffer object that the renderer owns.
#pragma once

#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
public:
    // A current context, or null with the reason in `error`.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    virtual ~OffscreenContext() = default;

    virtual void MakeCurrent() = 0;
    // Leaves no context of this kind current on this thread (before another kind is made current).
    virtual void Release() = 0;
    // "EGL surfaceless" or "hidden SDL window", for messages.
    virtual const char* Kind() const = 0;
};

}  // namespace engine

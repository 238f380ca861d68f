// A GL context for tests that draw: EGL surfaceless when Mesa offers it, else a hidden window on
// the display, starting a private Xvfb when there is no display at all.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/offscreen_context.h"

namespace testing_gl {

// The shared context for this test program (made current), or null with the reason.
engine::OffscreenContext* Context(std::string& whyNot);

// Leaves the shared context not current (before a test makes a window's context current).
void ReleaseContext();

// A display for a real window: the one there is, or a private Xvfb. False when neither.
bool EnsureDisplay();

}  // namespace testing_gl

// Skips the current test with a clear message when no GL context can be had.
#define REQUIRE_GL()                                                                           \
    do {                                                                                       \
        std::string whyNotGl;                                                                  \
        if (!testing_gl::Context(whyNotGl)) GTEST_SKIP() << "no OpenGL context: " << whyNotGl; \
    } while (0)

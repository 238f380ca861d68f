// A frame read back from an offscreen renderer, for tests that check pixels at known places.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png.h"

namespace testing_gl {

struct ReadBackPicture {
    // The renderer's last frame.
    void Read(engine::GlRenderer& renderer) { pixels = renderer.ReadPixels(width, height); }
    // The RGBA bytes of the pixel `x`, `y` from the bottom left (the rows are stored from the top).
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                        static_cast<size_t>(x)) *
                       4];
    }
    // A PNG of the picture in the test's temporary folder, to look at when a check fails.
    void Save(const std::string& name) const {
        std::string error;
        engine::WritePng(::testing::TempDir() + name, width, height, pixels, error);
    }

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace testing_gl

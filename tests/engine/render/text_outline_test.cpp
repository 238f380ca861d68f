// The text images of the font library: white glyphs, and with an outline a black rim round them
// that the drawing colour leaves black.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/asset_library.h"
#include "engine/text/font_library.h"

namespace {

// Renders the same text with and without an outline and compares the two images by their size and
// by how many solid white and solid black pixels CountOpaque finds in each.
struct Counts {
    int white = 0, black = 0;
};

Counts CountOpaque(const engine::TextImage& image) {
    Counts c;
    const auto& px = image.texture->pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        // Leaves out the see-through background and the soft glyph edges, which would blur the
        // counts. Solid greys pass this line but are counted as neither colour.
        if (px[i + 3] < 250) continue;
        if (px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240) ++c.white;
        if (px[i] < 15 && px[i + 1] < 15 && px[i + 2] < 15) ++c.black;
    }
    return c;
}

TEST(TextOutline, AnOutlineAddsABlackRimAroundTheWhiteGlyphs) {
    engine::AssetLibrary assets;
    assets.AddRoot((std::filesystem::path(BR_SOURCE_DIR) / "assets").string());
    auto fonts = engine::MakeFontLibrary(assets);
    const auto plain = fonts->Render("fonts/DejaVuSans-Bold.ttf", 64, "20", engine::HorizontalAlign::Center);
    const auto rimmed =
        fonts->Render("fonts/DejaVuSans-Bold.ttf", 64, "20", engine::HorizontalAlign::Center, 5);
    ASSERT_TRUE(plain.texture && rimmed.texture);
    // The outline adds 5 pixels on each side, so 10 both across and down.
    EXPECT_EQ(rimmed.width, plain.width + 10);
    EXPECT_EQ(rimmed.height, plain.height + 10);
    const Counts a = CountOpaque(plain), b = CountOpaque(rimmed);
    EXPECT_GT(a.white, 100);
    EXPECT_EQ(a.black, 0) << "no rim without an outline";
    EXPECT_GT(b.black, a.white / 4) << "a rim of 5 pixels round every glyph";
    // Only half is asked for, which leaves room for edge pixels that blend into the rim.
    EXPECT_GT(b.white, a.white / 2) << "the glyphs stay white on top of their rim";
}

}  // namespace

// Fonts by path below the assets folder, and text turned into white RGBA images (the colour is
// applied when drawing). A font that cannot be found is reported once by name; its texts are drawn
// with the shipped default font, or as a magenta block when even that is missing.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/text/text_alignment.h"

namespace engine {

class AssetLibrary;

struct TextImage {
    TextureRef texture;
    int width = 0;   // pixels
    int height = 0;  // pixels
    int lines = 1;
};

// An interface, so that code drawing text needs none of the font libraries until a text is drawn:
// the implementation lives on the window-system side of the platform layer (display_services.h).
class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

    virtual ~FontLibrary() = default;

    // `text` may hold several lines separated by '\n'. An empty text gives an empty image. With an
    // `outline` (pixels, 0 for none) the white glyphs sit on a black rim, which the drawing colour
    // leaves black, so a label reads on any background.
    virtual TextImage Render(const std::string& font, int pixelSize, const std::string& text,
                             HorizontalAlign align, int outline = 0) = 0;
};

// The font library on SDL_ttf. Code outside the window-system side gets one through
// Display()->MakeFontLibrary, which loads that side first where it is a module of its own.
std::unique_ptr<FontLibrary> MakeFontLibrary(AssetLibrary& assets);

}  // namespace engine

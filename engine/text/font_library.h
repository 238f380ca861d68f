// Fonts by path below the assets folder, and text turned into white RGBA images (the colour is
// applied when drawing). A font that cannot be found is reported once by name; its texts are drawn
// with the shipped default font, or as a magenta block when even that is missing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/render/texture.h"
#include "engine/text/text_alignment.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class AssetLibrary;

struct TextImage {
    TextureRef texture;
    int width = 0;   // pixels
    int height = 0;  // pixels
    int lines = 1;
};

class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

    explicit FontLibrary(AssetLibrary& assets);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // `text` may hold several lines separated by '\n'. An empty text gives an empty image. With an
    // `outline` (pixels, 0 for none) the white glyphs sit on a black rim, which the drawing colour
    // leaves black, so a label reads on any background.
    TextImage Render(const std::string& font, int pixelSize, const std::string& text, HorizontalAlign align,
                     int outline = 0);

private:
    TTF_Font* Open(const std::string& font, int pixelSize);
    TTF_Font* TryOpen(const std::string& font, int pixelSize);

    AssetLibrary& assets_;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> warned_;
};

}  // namespace engine

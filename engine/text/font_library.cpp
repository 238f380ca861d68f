/*
 * Draws text into RGBA textures with SDL_ttf. Render gets its font from Open, which starts SDL_ttf
 * on first need and falls back to the default font; TryOpen keeps each result by path and size.
 * When no font can be had, Render returns a magenta block. The library object owns the opened
 * fonts.
 */
#include "engine/text/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/asset_library.h"

namespace engine {

namespace {

class TtfFontLibrary final : public FontLibrary {
public:
    explicit TtfFontLibrary(AssetLibrary& assets) : assets_(assets) {}
    ~TtfFontLibrary() override;
    TtfFontLibrary(const TtfFontLibrary&) = delete;
    TtfFontLibrary& operator=(const TtfFontLibrary&) = delete;

    TextImage Render(const std::string& font, int pixelSize, const std::string& text, HorizontalAlign align,
                     int outline) override;

private:
    TTF_Font* Open(const std::string& font, int pixelSize);
    TTF_Font* TryOpen(const std::string& font, int pixelSize);

    AssetLibrary& assets_;
    bool ready_ = false;
    // A null entry records a failed open, so a missing file is not tried again at that size.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> warned_;
};

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last, and only if
// TTF_Init succeeded.
TtfFontLibrary::~TtfFontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* TtfFontLibrary::TryOpen(const std::string& font, int pixelSize) {
    auto key = std::make_pair(font, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* opened = nullptr;
    // An exception while resolving the path counts as a failed open, like a null from
    // TTF_OpenFont.
    try {
        std::string file = assets_.Resolve(font).string();
        opened = TTF_OpenFont(file.c_str(), pixelSize);
    } catch (const std::exception&) {
        opened = nullptr;
    }
    fonts_[key] = opened;
    return opened;
}

TTF_Font* TtfFontLibrary::Open(const std::string& font, int pixelSize) {
    if (!ready_) {
        // A failed start leaves ready_ false, so the next call tries again, but the warning is
        // logged once.
        if (TTF_Init() != 0) {
            if (warned_.insert("").second)
                log::Warning(std::string("text cannot be drawn: ") + TTF_GetError());
            return nullptr;
        }
        ready_ = true;
    }
    if (TTF_Font* f = TryOpen(font.empty() ? kDefaultFont : font, pixelSize)) return f;
    if (warned_.insert(font).second)
        log::Warning("no font '" + font + "' below the assets folder; using " + kDefaultFont + " instead");
    // This can be null too; Render then draws its block.
    return TryOpen(kDefaultFont, pixelSize);
}

TextImage TtfFontLibrary::Render(const std::string& font, int pixelSize, const std::string& text,
                                 HorizontalAlign align, int outline) {
    TextImage image;
    if (text.empty()) return image;
    pixelSize = std::clamp(pixelSize, 4, 512);
    image.lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    TTF_Font* f = Open(font, pixelSize);
    if (!f) {
        // A block the size of the text, so that the missing font is plain to see.
        image.height = pixelSize * image.lines;
        // Half the pixel size for each byte of the whole text: "Score" at size 20 gives a block 50
        // wide and 20 high.
        image.width = std::max(1, static_cast<int>(text.size()) * pixelSize / 2);
        std::vector<uint8_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 1] = 0;
            pixels[i + 2] = 255;
            pixels[i + 3] = 255;
        }
        image.texture = Texture::FromPixels(image.width, image.height, std::move(pixels));
        return image;
    }
    // Alignment is state of the cached font, which other texts share, so it is set before each
    // drawing.
    TTF_SetFontWrappedAlign(f, align == HorizontalAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == HorizontalAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                  : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap width of 0 breaks lines only at '\n'.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) return image;
    // At most a quarter of the text size: at size 20 an outline of 8 becomes 5.
    outline = std::clamp(outline, 0, pixelSize / 4);
    if (outline > 0) {
        TTF_SetFontOutline(f, outline);
        SDL_Surface* rim = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{0, 0, 0, 255}, 0);
        // The font stays in the cache, so an outline left on would show up in later texts.
        TTF_SetFontOutline(f, 0);
        // If the rim could not be drawn, the plain white text is used.
        if (rim) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            // The rim extends `outline` pixels beyond the glyphs on each side, so the white text
            // is shifted by that much to sit centred in it.
            SDL_Rect at{outline, outline, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, rim, &at);
            SDL_FreeSurface(surface);
            surface = rim;
        }
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, as FromPixels takes them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than its width times 4, while the
    // texture's rows are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    image.texture = Texture::FromPixels(image.width, image.height, std::move(pixels));
    return image;
}

}  // namespace

std::unique_ptr<FontLibrary> MakeFontLibrary(AssetLibrary& assets) {
    return std::make_unique<TtfFontLibrary>(assets);
}

}  // namespace engine

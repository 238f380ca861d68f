/*
 * Renders a string to a texture at its on-screen pixel size and draws it as one aligned quad.
 * Image() holds the last rendering and redoes it only when an input changes; sizes come back from
 * it in pixels and are divided by PixelsPerUnit() to give canvas units.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(Text, "Text") {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("outline", &Text::outline)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

float Text::PixelsPerUnit() const {
    // Drawn at the size it appears on screen, so that it stays sharp on any canvas scale.
    float s = transform().lossyScale().y;
    // Callers divide by this, so a zero, negative or non-finite scale counts as 1.
    return std::isfinite(s) && s > 0 ? s : 1;
}

const TextImage& Text::Image() const {
    // A fontSize of 36 at scale 1.5 renders at 54 pixels.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * PixelsPerUnit())));
    // Whatever affects the rendering must be part of this key, or a change to it would leave the
    // old image in use.
    std::string key = font + '\n' + std::to_string(pixelSize) + '\n' +
                      std::to_string(static_cast<int>(alignment)) + '\n' + std::to_string(outline) + '\n' +
                      text;
    if (key != imageKey_) {
        imageKey_ = key;
        auto* g = world().Get<Graphics>();
        image_ = g ? g->fonts().Render(font, pixelSize, text, HorizontalOf(alignment), outline) : TextImage{};
    }
    return image_;
}

Vec2 Text::PreferredSize() const {
    const TextImage& img = Image();
    return Vec2(static_cast<float>(img.width), static_cast<float>(img.height)) / PixelsPerUnit();
}

void Text::CollectDraws(DrawList& list) const {
    RectTransform* r = rectTransform();
    const TextImage& img = Image();
    if (!r || !img.texture) return;
    Rect box = r->rect();
    Vec2 size = Vec2(static_cast<float>(img.width), static_cast<float>(img.height)) / PixelsPerUnit();
    Vec2 f = AlignmentFractions(alignment);
    // At a fraction of 0.5, a text 80 wide in a box 200 wide starts 60 in; one 220 wide starts at
    // -10 and overhangs both sides equally.
    Rect area{box.min + (box.size - size) * f, size};
    DrawItem item = Quad(area);
    item.texture = img.texture.get();
    // item.texture is a raw pointer; this keeps the texture alive if image_ is replaced before the
    // list is drawn.
    item.keepAlive = img.texture;
    list.Add(std::move(item));
}

void Text::Validate(ValidationReport& report) const {
    try {
        world().assets().Resolve(font);
    } catch (const std::exception& e) {
        report.Problem(*this, "font '" + font + "': " + e.what());
    }
}

}  // namespace engine

/*
 * Draws a string as a textured quad in the 3D view. CollectDraws asks Image for the rasterised
 * text, turns its pixel size into world units, shifts it by the alignment and adds one transparent
 * draw item. Image renders again only when a setting that shapes the picture has changed, and
 * otherwise returns the cached picture. GetWorldBounds works from the character count and leaves
 * the image alone.
 */
#include "engine/text/text_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/render/graphics.h"

namespace engine {

ENGINE_DEFINE_TYPE(TextMesh, "TextMesh") {
    type.Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("outline", &TextMesh::outline)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("alignment", &TextMesh::alignment)
        .Field("faceCamera", &TextMesh::faceCamera);
}

const TextImage& TextMesh::Image() const {
    // Colour is left out since the tint applies it while drawing. The text goes last because it
    // may itself contain the '\n' separator.
    std::string key = font + '\n' + std::to_string(fontSize) + '\n' +
                      std::to_string(static_cast<int>(alignment)) + '\n' + std::to_string(outline) + '\n' +
                      text;
    if (key != imageKey_) {
        imageKey_ = key;
        auto* g = world().Get<Graphics>();
        image_ = g ? g->fonts().Render(font, fontSize, text, HorizontalOf(alignment), outline) : TextImage{};
    }
    return image_;
}

void TextMesh::GetWorldBounds(Vec3& center, float& radius) const {
    center = transform().position();
    Vec3 s = transform().lossyScale();
    float scale = std::max({std::abs(s.x), std::abs(s.y), 1e-6f});
    // Without rasterising: a generous box from the number of characters.
    float lines = 1 + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    radius = scale * characterSize * (lines + static_cast<float>(text.size()));
}

void TextMesh::CollectDraws(DrawList& list) const {
    const TextImage& img = Image();
    if (!img.texture || img.height <= 0) return;
    float height = characterSize * static_cast<float>(img.lines);
    float width = height * static_cast<float>(img.width) / static_cast<float>(img.height);
    Vec2 f = AlignmentFractions(alignment);
    // UpperLeft has the fractions (0, 1), so the quad moves by (0.5 * width, -0.5 * height) and
    // the text hangs right of and below the object's origin; MiddleCenter does not move it.
    Mat4 shape = glm::translate(Mat4(1), Vec3((0.5f - f.x) * width, (0.5f - f.y) * height, 0));
    shape = glm::scale(shape, Vec3(width, height, 1));

    DrawItem item;
    item.mesh = BuiltinMesh("quad").get();
    item.material = &Material::UnlitTransparent();
    item.texture = img.texture.get();
    item.keepAlive = img.texture;
    item.tint = color;
    item.twoSided = true;
    item.transparent = true;
    item.sortingOrder = sortingOrder;
    item.sortPosition = transform().position();
    if (faceCamera) {
        item.billboard = true;
        // The object's rotation is left out because a billboard takes its facing from the camera.
        item.model = glm::scale(Mat4(1), transform().lossyScale()) * shape;
    } else {
        item.model = transform().localToWorldMatrix() * shape;
    }
    list.Add(std::move(item));
}

void TextMesh::Validate(ValidationReport& report) const {
    Renderer::Validate(report);
    try {
        world().assets().Resolve(font);
    } catch (const std::exception& e) {
        report.Problem(*this, "font '" + font + "': " + e.what());
    }
}

}  // namespace engine

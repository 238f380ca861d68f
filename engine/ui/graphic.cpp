/*
 * Turns a UI rectangle into a draw item. Image passes its RectTransform's local rectangle to Quad,
 * which fills in the mesh, shared material, colour and world matrix; Image then adds its texture
 * and hands the item to the list.
 */
#include "engine/ui/graphic.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(Graphic, "Graphic") {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

ENGINE_DEFINE_TYPE(Image, "Image") {
    type.Field("texture", &Image::texture);
}

const Material& UiMaterial() {
    // Built on the first call and kept in a static, so the raw pointers that draw items hold to it
    // stay valid between frames.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(Color::White(), ShaderKind::Unlit);
        mat->transparent = true;
        return mat;
    }();
    return *m;
}

Color Graphic::DrawnColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

DrawItem Graphic::Quad(const Rect& area) const {
    DrawItem item;
    item.mesh = BuiltinMesh("quad").get();
    item.material = &UiMaterial();
    item.tint = DrawnColor();
    item.twoSided = true;
    item.transparent = true;
    // The scale applies to the mesh before the move, which fits a unit quad centred on the origin.
    // A 200x100 area with its min at (0, 0) is centred on (100, 50).
    Mat4 shape = glm::translate(Mat4(1), Vec3(area.center(), 0));
    shape = glm::scale(shape, Vec3(area.size, 1));
    item.model = transform().localToWorldMatrix() * shape;
    // Column 3 is the matrix's translation: the area's centre in world space, not the pivot.
    item.sortPosition = Vec3(item.model[3]);
    return item;
}

void Image::CollectDraws(DrawList& list) const {
    RectTransform* r = rectTransform();
    if (!r) return;
    DrawItem item = Quad(r->rect());
    if (texture) {
        item.texture = texture.get();
        // Shares ownership of the texture, so the raw pointer above outlives a change of this
        // Image's texture.
        item.keepAlive = texture;
    }
    list.Add(std::move(item));
}

}  // namespace engine

/*
 * Draws an image as one tinted quad, scaled by the object's transform and the sprite's own size.
 * The bounds are worked out from the same size and transform, so a change to how the quad is
 * placed must be made in both methods.
 */
#include "engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(SpriteRenderer, "SpriteRenderer") {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::GetWorldBounds(Vec3& center, float& radius) const {
    const Mat4& world = transform().localToWorldMatrix();
    center = Vec3(world[3]);
    // The z scale is left out because the quad is flat. The tiny minimum keeps the radius above 0
    // for a zero scale, as 0 means nothing to draw.
    float s = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), 1e-6f});
    // Half the diagonal reaches the corners: size 3 x 4 at scale 2 gives 5.
    radius = 0.5f * glm::length(size) * s;
}

void SpriteRenderer::CollectDraws(DrawList& list) const {
    if (!sprite) return;
    DrawItem item;
    item.mesh = BuiltinMesh("quad").get();
    const Material* shared = sharedMaterial().get();
    item.material = shared ? shared : &Material::UnlitTransparent();
    item.texture = sprite.get();
    // item.texture is a raw pointer; this shared reference keeps the texture alive as long as the
    // item.
    item.keepAlive = sprite;
    item.tint = color;
    // A single flip mirrors the quad and reverses its winding, so one-sided drawing would hide it.
    item.twoSided = true;
    item.transparent = true;
    item.sortingOrder = sortingOrder;
    item.model = glm::scale(transform().localToWorldMatrix(),
                            Vec3(size.x * (flipX ? -1.f : 1.f), size.y * (flipY ? -1.f : 1.f), 1));
    // Scaling leaves the translation column unchanged, so size and flips don't affect sorting.
    item.sortPosition = Vec3(item.model[3]);
    list.Add(std::move(item));
}

}  // namespace engine

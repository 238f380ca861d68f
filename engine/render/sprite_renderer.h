// A flat image in the 3D view: a quad of `size` world units in its object's x-y plane, facing
// -z (toward a camera looking along +z), blended, drawn from both sides.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_OBJECT(SpriteRenderer, Renderer)

    void GetWorldBounds(Vec3& center, float& radius) const override;
    // Nothing is drawn while `sprite` is empty.
    void CollectDraws(DrawList& list) const override;

    TextureRef sprite;
    Color color = Color::White();
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine

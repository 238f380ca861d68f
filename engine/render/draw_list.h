// What renderers hand to the drawing back end each frame: plain records without any GL, so the
// decisions of what to draw (and in which order) can be tested headless.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    uint32_t subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1};
    // Multiplies the material colour (sprites, texts and particles carry their own colour).
    Color tint = Color::White();
    // Replaces the material's "_BaseMap" (sprites and texts).
    const Texture* texture = nullptr;
    // Turned to face the camera: `model` is then the shape around `sortPosition`, in camera axes.
    bool billboard = false;
    // Drawn from both sides (sprites, texts, quads seen from behind).
    bool twoSided = false;
    // Blended and drawn back to front after the opaque items.
    bool transparent = false;
    // Within the transparent items, higher orders are drawn later (on top).
    int sortingOrder = 0;
    // World position used for sorting.
    Vec3 sortPosition{0, 0, 0};
    // Distance in front of the camera, filled in by the renderer.
    float depth = 0;
    // Keep the textures of this frame's items alive while they are drawn.
    std::shared_ptr<const void> keepAlive;
};

// A list of draws plus the world bounding sphere test the collector uses to cull.
class DrawList {
public:
    std::vector<DrawItem> items;
    void Add(DrawItem item) { items.push_back(std::move(item)); }
};

// The planes of a camera's view volume, for culling bounding spheres.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool Intersects(const Vec3& center, float radius) const;

private:
    Vec4 planes_[6];
};

}  // namespace engine

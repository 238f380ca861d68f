// The arithmetic of a perspective camera: view and projection matrices and the conversions
// between world space, viewport coordinates (0..1 across the camera's rectangle, origin bottom
// left) and screen pixels (origin bottom left). Plain values, so it can be used and tested
// without a World.
//
// The camera looks along its +z with +x to its right and +y up (the engine's left-handed axes):
// an object at +x of a camera looking along +z appears on the right of the picture.
#pragma once

#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace engine {

struct Projection {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // The camera's rectangle on the screen in pixels: x, y (bottom left corner), width, height.
    Vec4 pixelRect{0, 0, 540, 960};

    float Aspect() const;
    Mat4 ViewMatrix() const;
    // Clip space with depth -1..1 (GL and GLES).
    Mat4 ProjectionMatrix() const;

    // Viewport and screen points carry a z: the distance in front of the camera, in world units.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const {
        return ViewportToScreenPoint(WorldToViewportPoint(world));
    }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(screen));
    }

    // The ray from the camera's position through a point (z is ignored).
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const {
        return ViewportPointToRay(ScreenToViewportPoint(screen));
    }
};

}  // namespace engine

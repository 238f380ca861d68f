/*
 * Converts points between world, viewport and screen space for a perspective camera. Going to the
 * screen, a point passes through the view and projection matrices and then the pixel rectangle;
 * the way back undoes this with the field of view's tangent instead of a matrix inverse. Both ways
 * must clamp the field of view alike, or round trips would drift.
 */
#include "engine/render/projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

float Projection::Aspect() const {
    // A rectangle without height falls back to a square picture instead of dividing by zero.
    return pixelRect.w > 0 ? pixelRect.z / pixelRect.w : 1.0f;
}

Mat4 Projection::ViewMatrix() const {
    Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(cameraToWorld);
}

Mat4 Projection::ProjectionMatrix() const {
    // Left-handed: +z of view space is in front of the camera.
    float nearPlane = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero: near 0.3 with far 0.1 gives
    // far 0.3003.
    float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), Aspect(), nearPlane,
                                 farPlane);
}

Vec3 Projection::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's plane has no picture position; keep it finite.
    float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    // x and y are divided by w, but z is the view-space depth, which ViewportToWorldPoint needs to
    // undo the projection.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Projection::ViewportToWorldPoint(const Vec3& viewport) const {
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    float depth = viewport.z;
    // With a 90 degree field of view (tanHalf 1) and aspect 0.5625, viewport (1, 0.5) at depth 10
    // becomes (5.625, 0, 10).
    Vec3 view{(viewport.x * 2 - 1) * tanHalf * Aspect() * depth, (viewport.y * 2 - 1) * tanHalf * depth,
              depth};
    return position + glm::normalize(rotation) * view;
}

Vec3 Projection::ScreenToViewportPoint(const Vec3& screen) const {
    float w = pixelRect.z > 0 ? pixelRect.z : 1, h = pixelRect.w > 0 ? pixelRect.w : 1;
    return {(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z};
}

Vec3 Projection::ViewportToScreenPoint(const Vec3& viewport) const {
    return {pixelRect.x + viewport.x * pixelRect.z, pixelRect.y + viewport.y * pixelRect.w, viewport.z};
}

Ray Projection::ViewportPointToRay(const Vec3& viewport) const {
    // Depth 1 replaces the caller's z, because at depth 0 the point would coincide with the camera
    // and leave no direction to normalize.
    Vec3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1});
    return {position, glm::normalize(through - position)};
}

}  // namespace engine

// A perspective camera: what the renderer draws from, and the screen, viewport and world
// conversions that UI placement and screen picking use. Screen pixels have their origin at the
// bottom left of the screen.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/projection.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
    ENGINE_OBJECT(Camera, Component)

    // The enabled camera with the lowest depth in this World, or null.
    static Camera* Main(const World& world);

    // The camera's rectangle in screen pixels (x, y of the bottom left corner, width, height).
    Vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // A snapshot of this camera's placement and lens, for conversions and drawing.
    Projection GetProjection() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const { return GetProjection().WorldToScreenPoint(world); }
    Vec3 WorldToViewportPoint(const Vec3& world) const { return GetProjection().WorldToViewportPoint(world); }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return GetProjection().ScreenToWorldPoint(screen); }
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const {
        return GetProjection().ViewportToWorldPoint(viewport);
    }
    Vec3 ScreenToViewportPoint(const Vec3& screen) const {
        return GetProjection().ScreenToViewportPoint(screen);
    }
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const {
        return GetProjection().ViewportToScreenPoint(viewport);
    }
    Ray ScreenPointToRay(const Vec3& screen) const { return GetProjection().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(const Vec3& viewport) const {
        return GetProjection().ViewportPointToRay(viewport);
    }

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // The part of the screen drawn into, as fractions: x, y, width, height.
    Vec4 rect{0, 0, 1, 1};
    // Cameras draw in increasing depth; the lowest is the main camera.
    float depth = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

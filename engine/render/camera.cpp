/*
 * Publishes the camera's fields to the type system and derives its screen rectangle and projection
 * from them. The rectangle and projection are worked out afresh on each call from the current
 * fields, transform and screen size, so a change takes effect at once. The camera is listed with
 * Graphics from OnEnable until OnDisable, and that list is what GlRenderer draws from.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"

ENGINE_ENUM_NAMES(engine::CameraClear, {{engine::CameraClear::SolidColor, "SolidColor"},
                                        {engine::CameraClear::DepthOnly, "DepthOnly"},
                                        {engine::CameraClear::Nothing, "Nothing"}});

namespace engine {

ENGINE_DEFINE_TYPE(Camera, "Camera") {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
}

Camera* Camera::Main(const World& world) {
    const Graphics* g = world.Get<Graphics>();
    return g ? g->MainCamera() : nullptr;
}

Vec4 Camera::pixelRect() const {
    float w = static_cast<float>(ScreenWidth(world())), h = static_cast<float>(ScreenHeight(world()));
    // Clamping the two corners rather than the size cuts an overhanging rectangle at the screen
    // edge: x 0.75 with width 0.5 on an 800 pixel wide screen gives x 600 and width 200.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    // A negative width or height in rect comes out as zero here.
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().z + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().w + 0.5f);
}
float Camera::aspect() const {
    return GetProjection().Aspect();
}

Projection Camera::GetProjection() const {
    Projection p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.pixelRect = pixelRect();
    return p;
}

void Camera::OnEnable() {
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void Camera::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

}  // namespace engine

/*
 * Fits a UI tree to the screen and gathers its draws. CollectDraws first runs UpdateLayout, which
 * puts the scale factor on the canvas's transform and re-lays out the rectangles below, then walks
 * the same tree for enabled graphics. One cached factor serves rect(), ScreenToCanvas and the
 * transform, so layout and point conversion agree. Enabling adds the canvas to the world's
 * Graphics, if there is one, and disabling removes it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/ui/graphic.h"

ENGINE_ENUM_NAMES(engine::CanvasScaleMode,
                  {{engine::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                   {engine::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
                   {engine::CanvasScaleMode::FitReference, "FitReference"}});

namespace engine {

ENGINE_DEFINE_TYPE(Canvas, "Canvas") {
    type.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(ScreenWidth(world()), ScreenHeight(world()));
}

float Canvas::ScaleFactorFor(int width, int height) const {
    const ScaleInputs inputs{width, height, scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
    // The settings are public fields that can change without a setter, so the key compares their
    // values. A new setting that affects the factor must join ScaleInputs, or a stale factor is
    // returned.
    if (inputs == scaleInputs_) return scale_;
    scaleInputs_ = inputs;
    scale_ = [&] {
        if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
        // With a 1080 by 1920 reference, a 1920 by 1080 screen gives min(1.78, 0.5625) = 0.5625.
        if (scaleMode == CanvasScaleMode::FitReference)
            return std::min(w / referenceResolution.x, h / referenceResolution.y);
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Opposite changes cancel at m = 0.5: twice the reference width and half its height give
        // 1.41 * 0.71 = 1.
        return std::pow(w / referenceResolution.x, 1 - m) * std::pow(h / referenceResolution.y, m);
    }();
    return scale_;
}

Rect Canvas::rect() const {
    const int w = ScreenWidth(world()), h = ScreenHeight(world());
    const float s = ScaleFactorFor(w, h);
    return {{0, 0}, Vec2(static_cast<float>(w), static_cast<float>(h)) / s};
}

Vec2 Canvas::ScreenToCanvas(const Vec2& screen) const {
    return screen / ScaleFactor();
}

namespace {
// Inactive objects are laid out too, and objects without a RectTransform are still descended
// through.
void RelayoutTree(Transform& t) {
    for (Transform* child : t.children()) {
        if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->Relayout();
        RelayoutTree(*child);
    }
}

void CollectTree(const Transform& t, DrawList& list) {
    for (Transform* child : t.children()) {
        // An inactive object hides its whole subtree, while a disabled graphic hides only itself:
        // its children are still visited.
        if (!child->gameObject().activeInHierarchy()) continue;
        for (const auto& c : child->gameObject().components())
            if (auto* g = Cast<Graphic>(c.get()); g && g->IsActiveAndEnabled()) g->CollectDraws(list);
        CollectTree(*child, list);
    }
}
}  // namespace

void Canvas::UpdateLayout() {
    const float s = ScaleFactor();
    Transform& t = transform();
    if (t.localPosition() != Vec3(0)) t.SetLocalPosition(Vec3(0));
    if (t.localRotation() != IdentityRotation()) t.SetLocalRotation(IdentityRotation());
    // Z keeps a scale of 1, since the factor concerns screen pixels only.
    if (t.localScale() != Vec3(s, s, 1)) t.SetLocalScale({s, s, 1});
    RelayoutTree(t);
}

void Canvas::CollectDraws(DrawList& list) {
    UpdateLayout();
    for (const auto& c : gameObject().components())
        if (auto* g = Cast<Graphic>(c.get()); g && g->IsActiveAndEnabled()) g->CollectDraws(list);
    CollectTree(transform(), list);
}

void Canvas::OnCreate() {
    const float s = ScaleFactor();
    transform().SetLocalPosition(Vec3(0));
    transform().SetLocalRotation(IdentityRotation());
    transform().SetLocalScale({s, s, 1});
}

void Canvas::OnEnable() {
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void Canvas::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

}  // namespace engine

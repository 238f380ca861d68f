// A screen-space canvas: the root of a UI tree, drawn over the 3D view in screen pixels.
//
// The canvas's world units are screen pixels with the origin at the bottom left of the screen.
// Its own rectangle is the screen divided by the scale factor, so elements are laid out in
// "canvas units" and drawn `scaleFactor()` pixels per unit:
// - ConstantPixelSize: the factor is `scaleFactor` (1: one unit is one pixel);
// - ScaleWithScreenSize: the factor blends the width ratio W / referenceResolution.x and the
//   height ratio H / referenceResolution.y geometrically, by `matchWidthOrHeight` (0: width only,
//   1: height only): factor = (W/rw)^(1-m) * (H/rh)^m;
// - FitReference: the factor is the smaller of the two ratios, so the whole reference area fits
//   on the screen: a layout made for a portrait screen keeps its proportions on a landscape one
//   (smaller, with room to spare at the sides) instead of crowding the middle.
// The canvas keeps its object at the origin, unrotated, scaled by that factor.
#pragma once

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, FitReference };

class Canvas : public Component {
    ENGINE_OBJECT(Canvas, Component)

    float ScaleFactor() const;
    // The canvas rectangle in canvas units: from (0, 0) to the screen size over the factor.
    Rect rect() const;
    // Converts between screen pixels and canvas units (the canvas's local space).
    Vec2 ScreenToCanvas(const Vec2& screen) const;

    // Places the canvas for the current screen and re-lays out every rectangle under it.
    void UpdateLayout();
    // The UI draws of this canvas in drawing order (parents before children, siblings in order).
    void CollectDraws(DrawList& list);

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The factor for a screen of w by h pixels. Every element's layout climbs to the canvas for
    // its rectangle, so the last factor is kept with what it was computed from.
    float ScaleFactorFor(int w, int h) const;
    struct ScaleInputs {
        int w = -1, h = -1;
        CanvasScaleMode mode{};
        Vec2 reference{0, 0};
        float match = 0, factor = 0;
        friend bool operator==(const ScaleInputs&, const ScaleInputs&) = default;
    };
    mutable ScaleInputs scaleInputs_;
    mutable float scale_ = 1;
};

}  // namespace engine

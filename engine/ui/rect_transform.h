// The rectangle of a UI element, placed in its parent's rectangle by anchors, a pivot, an
// anchored position and a size.
//
// With the parent's rectangle P, the anchors mark the box from P.min + anchorMin * P.size to
// P.min + anchorMax * P.size. The element is that box grown by `sizeDelta`, and its pivot sits at
// the box's point `pivot` moved by `anchoredPosition`. The pivot is the object's local position,
// so moving the Transform moves the element (the anchored position follows). When the parent's
// rectangle changes (a resized screen), the anchored position is kept.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

// A rectangle: the bottom left corner and the size.
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
    ENGINE_OBJECT(RectTransform, Component)

    // This element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    // The rectangle of the parent (a parent rectangle, the canvas, or an empty one at the origin).
    Rect ParentRect() const;

    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& position);
    Vec3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& position);
    // Sets the size by changing `sizeDelta` with the anchors as they are.
    void SetSize(const Vec2& size);
    void SetSizeDelta(const Vec2& delta) { sizeDelta = delta; }
    void SetAnchors(const Vec2& min, const Vec2& max);

    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 corners[4]) const;
    // True when a world point (z ignored) lies inside the rectangle as placed in the world.
    bool ContainsWorldPoint(const Vec2& point) const;

    // Re-applies the anchored position against the current parent rectangle (see above).
    void Relayout();

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

protected:
    void OnCreate() override;

private:
    Vec2 ReferencePoint(const Rect& parent) const;
    // Sets the anchored position within `parent`, the parent's rect.
    void PlaceIn(const Rect& parent, const Vec2& position);
    // The parent's rectangle comes from its RectTransform or its Canvas; which one is looked up
    // again only when the parent or its components change (every layout climbs to the canvas).
    struct ParentLookup {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
    };
    mutable ParentLookup parentLookup_;
    bool applied_ = false;
    Vec3 appliedLocal_{0, 0, 0};
    Rect appliedParent_;
};

}  // namespace engine

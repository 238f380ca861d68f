/*
 * Turns anchors, pivot and size into a rectangle and a local position inside the parent. The
 * rectangle is computed on demand, climbing through parent rectangles until a canvas or an object
 * with neither component ends the climb. The position is stored in the transform, written by
 * PlaceIn and Relayout. Both record what they wrote and the parent rectangle used, which lets the
 * next Relayout tell an outside move from its own.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_DEFINE_TYPE(RectTransform, "RectTransform") {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const GameObject& object = parent->gameObject();
    ParentLookup& found = parentLookup_;
    // The parent's components are searched again only when the parent or its component stamp
    // differs. A RectTransform there takes precedence over a Canvas.
    if (found.parent != parent || found.stamp != object.componentsStamp()) {
        found.parent = parent;
        found.stamp = object.componentsStamp();
        found.rect = object.GetComponent<RectTransform>();
        found.canvas = found.rect ? nullptr : object.GetComponent<Canvas>();
    }
    if (found.rect) return found.rect->rect();
    if (found.canvas) return found.canvas->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect parent = ParentRect();
    // A parent 1000 wide with anchors 0.25 to 0.75 and a sizeDelta of 20 gives 500 + 20 = 520; a
    // pivot of 0.5 then puts the left edge at -260. Equal anchors make sizeDelta the size itself.
    Vec2 size = parent.size * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * size, size};
}

// The point in the parent's space where the pivot rests when the anchored position is zero.
Vec2 RectTransform::ReferencePoint(const Rect& parent) const {
    Vec2 boxMin = parent.min + parent.size * anchorMin;
    Vec2 boxMax = parent.min + parent.size * anchorMax;
    return boxMin + (boxMax - boxMin) * pivot;
}

Vec2 RectTransform::GetAnchoredPosition() const {
    return Vec2(transform().localPosition()) - ReferencePoint(ParentRect());
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
    PlaceIn(ParentRect(), position);
}

void RectTransform::PlaceIn(const Rect& parent, const Vec2& position) {
    anchoredPosition = position;
    Vec3 local = transform().localPosition();
    Vec2 p = ReferencePoint(parent) + position;
    transform().SetLocalPosition({p.x, p.y, local.z});
    applied_ = true;
    // Read back from the transform, because Relayout compares this exactly with what the transform
    // reports.
    appliedLocal_ = transform().localPosition();
    appliedParent_ = parent;
}

Vec3 RectTransform::GetAnchoredPosition3D() const {
    Vec2 p = GetAnchoredPosition();
    return {p.x, p.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vec3& position) {
    Vec3 local = transform().localPosition();
    // Z goes first: PlaceIn keeps the z it finds and records it, so a later write would look like
    // an outside move to Relayout.
    transform().SetLocalPosition({local.x, local.y, position.z});
    SetAnchoredPosition({position.x, position.y});
}

void RectTransform::SetSize(const Vec2& size) {
    Rect parent = ParentRect();
    sizeDelta = size - parent.size * (anchorMax - anchorMin);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    // Before creation the anchored position has not been applied yet; creation will apply it.
    if (!IsCreated()) {
        anchorMin = min;
        anchorMax = max;
        return;
    }
    // The parent's rect does not depend on these anchors: it is found once (a slider moves its
    // fill this way every frame, and each lookup climbs to the canvas).
    const Rect parent = ParentRect();
    // Must be measured before the anchors change, since ReferencePoint reads them. The offset is
    // kept, so the element moves along with its reference point.
    const Vec2 keep = Vec2(transform().localPosition()) - ReferencePoint(parent);
    anchorMin = min;
    anchorMax = max;
    PlaceIn(parent, keep);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.min.x, r.min.y, 0});
    corners[1] = t.TransformPoint({r.min.x, r.max().y, 0});
    corners[2] = t.TransformPoint({r.max().x, r.max().y, 0});
    corners[3] = t.TransformPoint({r.max().x, r.min.y, 0});
}

bool RectTransform::ContainsWorldPoint(const Vec2& point) const {
    // The point borrows the element's own world z, so the test starts from the depth of its pivot.
    Vec3 local = transform().InverseTransformPoint({point.x, point.y, transform().position().z});
    return rect().Contains(Vec2(local));
}

void RectTransform::OnCreate() {
    SetAnchoredPosition(anchoredPosition);
}

// An outside move is measured against the old parent rectangle, so that a resize in the same frame
// still counts. With the reference point at 50, a move to 130 means an offset of 80; if the
// reference point is now 70, the element lands at 150.
void RectTransform::Relayout() {
    Rect parent = ParentRect();
    Vec3 local = transform().localPosition();
    // Someone moved the element since the last layout: its anchored position follows the move.
    if (applied_ && local != appliedLocal_) anchoredPosition = Vec2(local) - ReferencePoint(appliedParent_);
    Vec2 p = ReferencePoint(parent) + anchoredPosition;
    if (p.x != local.x || p.y != local.y) transform().SetLocalPosition({p.x, p.y, local.z});
    applied_ = true;
    appliedLocal_ = transform().localPosition();
    appliedParent_ = parent;
}

}  // namespace engine

// Places UI elements over a point given in viewport coordinates, screen pixels or world space, so
// that a chosen point of the element (a corner, the middle of an edge or the centre) lands on it.
//
// The arithmetic is fixed: with the screen W x H pixels and the element's own rectangle w x h, the
// element's world position becomes (vx * W - fx * w, vy * H - fy * h, 0), (fx, fy) given by the
// anchor point. That puts the named point on the target for an element whose pivot is its bottom
// left corner on a canvas of one unit per pixel; other pivots and scales are not compensated.
// Conversions use the camera of the current gameflow manager's camera controller; elements made
// here go under the current gameflow manager's UI manager.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/codec.h"
#include "engine/data/template.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace Quorvix::Modules {

class UIUtility {
public:
    // Which point of the element is put on the target point.
    enum class AnchorPoint : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5,
        LeftCenter = 6,
        RightCenter = 7,
        Center = 8,
    };

    // Viewport coordinates run 0..1 across the screen from the bottom left. An anchor point outside
    // the nine values, or an empty element, leaves everything as it is.
    static void MoveUIElementAtViewportPos(engine::RectTransform* element, const engine::Vec2& viewportPos,
                                           AnchorPoint anchorPoint);
    // Screen pixels from the bottom left, converted with the gameflow manager's camera.
    static void MoveUIElementAtScreenPos(engine::RectTransform* element, const engine::Vec2& screenPosition,
                                         AnchorPoint anchorPoint);
    // A world point projected with the gameflow manager's camera, depth dropped; points behind the
    // camera or outside the view give positions off the screen.
    static void MoveUIElementAtWorldPos(engine::RectTransform* element, const engine::Vec3& worldPosition,
                                        AnchorPoint anchorPoint);

    // A new (not pooled) copy of `uiElementPrefab` under the UI manager, placed, returned as T.
    // A copy whose root is not a UI rectangle is reported and left unplaced.
    template <class T>
    static T* InstantiateUIElementAtScreenPos(const engine::TemplateRef& uiElementPrefab,
                                              const engine::Vec2& screenPosition, AnchorPoint anchorPoint) {
        engine::GameObject* copy = InstantiateCopy(uiElementPrefab);
        if (!copy) return nullptr;
        if (auto* rect = PutUnderUIManager(*copy))
            MoveUIElementAtScreenPos(rect, screenPosition, anchorPoint);
        return copy->GetComponent<T>();
    }
    template <class T>
    static T* InstantiateUIElementAtWorldPos(const engine::TemplateRef& uiElementPrefab,
                                             const engine::Vec3& worldPosition, AnchorPoint anchorPoint) {
        engine::GameObject* copy = InstantiateCopy(uiElementPrefab);
        if (!copy) return nullptr;
        if (auto* rect = PutUnderUIManager(*copy)) MoveUIElementAtWorldPos(rect, worldPosition, anchorPoint);
        return copy->GetComponent<T>();
    }

    // Moves `object` under the current UI manager's object keeping its world position, and returns
    // its UI rectangle; reports "The provided prefab is not a UI element." and returns null when
    // its root has none. Shared with the pooled placement of PrefabPoolManager.
    static engine::RectTransform* PutUnderUIManager(engine::GameObject& object);
    // The gameflow manager's camera, or null (reported).
    static engine::Camera* PlacementCamera();
    // The fractions (fx, fy) of the element's width and height that an anchor point subtracts;
    // false for a value outside the nine.
    static bool AnchorFractions(AnchorPoint anchorPoint, engine::Vec2& fractions);

private:
    // A plain copy of the template in the current gameflow manager's world, or null (reported).
    static engine::GameObject* InstantiateCopy(const engine::TemplateRef& uiElementPrefab);
};

}  // namespace Quorvix::Modules

ENGINE_ENUM_NAMES(Quorvix::Modules::UIUtility::AnchorPoint,
                  {{Quorvix::Modules::UIUtility::AnchorPoint::TopLeft, "TopLeft"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::TopCenter, "TopCenter"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::TopRight, "TopRight"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::BottomLeft, "BottomLeft"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::BottomCenter, "BottomCenter"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::BottomRight, "BottomRight"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::LeftCenter, "LeftCenter"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::RightCenter, "RightCenter"},
                   {Quorvix::Modules::UIUtility::AnchorPoint::Center, "Center"}});

/*
 * Turns a screen pixel or a world point into viewport coordinates and sets the element's position
 * from them. Both of these entry points take the camera from PlacementCamera, convert, and end in
 * MoveUIElementAtViewportPos, which holds the anchor arithmetic. InstantiateCopy and
 * PutUnderUIManager are the steps the header's templates run before placing a new element. No
 * state is kept here: the camera and the UI manager are looked up through GameInstance at each
 * call.
 */
#include "modules/ui_placement/ui_utility.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/ui/ui_manager.h"

namespace Quorvix::Modules {

using Framework::GameInstance;

// `fractions` is written only when the result is true. The switch has no default, so an integer
// cast to an unknown anchor value falls out of it to the final return.
bool UIUtility::AnchorFractions(AnchorPoint anchorPoint, engine::Vec2& fractions) {
    switch (anchorPoint) {
        case AnchorPoint::TopLeft:
            fractions = {0, 1};
            return true;
        case AnchorPoint::TopCenter:
            fractions = {0.5f, 1};
            return true;
        case AnchorPoint::TopRight:
            fractions = {1, 1};
            return true;
        case AnchorPoint::BottomLeft:
            fractions = {0, 0};
            return true;
        case AnchorPoint::BottomCenter:
            fractions = {0.5f, 0};
            return true;
        case AnchorPoint::BottomRight:
            fractions = {1, 0};
            return true;
        case AnchorPoint::LeftCenter:
            fractions = {0, 0.5f};
            return true;
        case AnchorPoint::RightCenter:
            fractions = {1, 0.5f};
            return true;
        case AnchorPoint::Center:
            fractions = {0.5f, 0.5f};
            return true;
    }
    return false;
}

void UIUtility::MoveUIElementAtViewportPos(engine::RectTransform* element, const engine::Vec2& viewportPos,
                                           AnchorPoint anchorPoint) {
    engine::Vec2 f;
    // Tested before the element, so an unknown anchor point returns without a log line even when
    // the element is null too.
    if (!AnchorFractions(anchorPoint, f)) return;
    if (!element) {
        Debug::LogError("Cannot place an empty UI element.");
        return;
    }
    const engine::World& world = element->world();
    const auto screenW = static_cast<float>(engine::ScreenWidth(world));
    const auto screenH = static_cast<float>(engine::ScreenHeight(world));
    const engine::Vec2 size = element->size();
    // On a 1920 x 1080 screen, viewport (0.5, 0.5) with a 200 x 100 element and BottomCenter gives
    // x = 960 - 0.5 * 200 = 860 and y = 540 - 0 * 100 = 540.
    element->transform().SetPosition(
        {viewportPos.x * screenW - f.x * size.x, viewportPos.y * screenH - f.y * size.y, 0});
}

engine::Camera* UIUtility::PlacementCamera() {
    auto* controller = GameInstance::GetCameraController();
    // A missing controller and a controller without a camera both end up as null and give the same
    // error below.
    engine::Camera* camera = controller ? controller->ControlledCamera() : nullptr;
    if (!camera)
        Debug::LogError("UI placement needs the camera of the gameflow manager's camera controller.");
    return camera;
}

void UIUtility::MoveUIElementAtScreenPos(engine::RectTransform* element, const engine::Vec2& screenPosition,
                                         AnchorPoint anchorPoint) {
    // The camera is needed even for a pixel position, because the pixel is first turned into a
    // viewport fraction and then multiplied by the screen size again.
    engine::Camera* camera = PlacementCamera();
    if (!camera) return;
    const engine::Vec3 viewport = camera->ScreenToViewportPoint({screenPosition.x, screenPosition.y, 0});
    MoveUIElementAtViewportPos(element, {viewport.x, viewport.y}, anchorPoint);
}

void UIUtility::MoveUIElementAtWorldPos(engine::RectTransform* element, const engine::Vec3& worldPosition,
                                        AnchorPoint anchorPoint) {
    engine::Camera* camera = PlacementCamera();
    if (!camera) return;
    const engine::Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    MoveUIElementAtViewportPos(element, {viewport.x, viewport.y}, anchorPoint);
}

// A missing UI manager is reported but does not stop the work: the object keeps its parent and its
// rectangle is still returned, so the templates go on to place it.
engine::RectTransform* UIUtility::PutUnderUIManager(engine::GameObject& object) {
    if (auto* uiManager = GameInstance::GetUIManager())
        object.transform().SetParent(&uiManager->transform(), true);
    else
        Debug::LogError("There is no UIManager to put the UI element " + object.name() + " under.", &object);
    auto* rect = object.GetComponent<engine::RectTransform>();
    Debug::Assert(rect != nullptr, "The provided prefab is not a UI element.", &object);
    return rect;
}

engine::GameObject* UIUtility::InstantiateCopy(const engine::TemplateRef& uiElementPrefab) {
    Debug::Assert(uiElementPrefab != nullptr, "Cannot instantiate an empty prefab.");
    auto* gameflow = GameInstance::GameflowMgr();
    // On null the templates return at once, before any parenting or placing.
    if (!uiElementPrefab || !gameflow) return nullptr;
    return gameflow->world().Instantiate(*uiElementPrefab);
}

}  // namespace Quorvix::Modules

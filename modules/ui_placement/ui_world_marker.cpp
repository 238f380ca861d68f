/*
 * Reads the target's position afresh on each Follow and passes the offset point to UIUtility,
 * which projects it and moves the rectangle.
 */
#include "modules/ui_placement/ui_world_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(UIWorldMarker, "UIWorldMarker") {
    type.Field("target", &UIWorldMarker::target)
        .Field("worldOffset", &UIWorldMarker::worldOffset)
        .Field("anchorPoint", &UIWorldMarker::anchorPoint)
        .Method("Follow", &UIWorldMarker::Follow);
}

void UIWorldMarker::Follow() {
    engine::GameObject* followed = target.get();
    auto* rect = GetComponent<engine::RectTransform>();
    // Follow runs in every late update, so this returns quietly rather than logging the same
    // message each frame.
    if (!followed || !rect) return;
    // The offset is added along the world axes, whatever the target's rotation: a target at (2, 0,
    // 5) with offset (0, 2, 0) gives (2, 2, 5).
    UIUtility::MoveUIElementAtWorldPos(rect, followed->transform().position() + worldOffset, anchorPoint);
}

void UIWorldMarker::Validate(engine::ValidationReport& report) const {
    if (!GetComponent<engine::RectTransform>())
        report.Problem(*this, "a UIWorldMarker needs a RectTransform");
    if (!target) report.Problem(*this, "target is missing");
}

}  // namespace Quorvix::Modules

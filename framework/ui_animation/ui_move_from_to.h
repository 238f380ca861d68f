// Moves its object from the world position of rectFrom to that of rectTo.
#pragma once

#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_MoveFromTo : public UIAnimation {
    ENGINE_OBJECT(UI_MoveFromTo, UIAnimation)

    // The edit-time check: reports each reference it animates that is left empty.
    void Validate(engine::ValidationReport& report) const override;

    UIAnimation* PlayAnimation() override;
    // Sets its world position to that of rectFrom.
    void ResetState() override;

    engine::Ref<engine::RectTransform> rectFrom;
    engine::Ref<engine::RectTransform> rectTo;
    float tweenDuration = 0.5f;
    engine::Ease tweenType = engine::Ease::Spring;
    int loopCount = 0;
    float delay = 0;
};

}  // namespace Quorvix::Framework

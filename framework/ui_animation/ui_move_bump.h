// Three chained tweens: rect1 moves to toDestination, then rect2 moves locally to moveVal, then
// rect1's image turns from red to toColor. Playing until the third completes; cancelling during a
// step stops the chain.
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_MoveBump : public UIAnimation {
    ENGINE_OBJECT(UI_MoveBump, UIAnimation)

    // The edit-time check: reports each reference it animates that is left empty.
    void Validate(engine::ValidationReport& report) const override;

    UIAnimation* PlayAnimation() override;
    // Places rect1 and its own object at the world position of rectFromOrigin.
    void ResetState() override;

    engine::Ref<engine::RectTransform> rect1;
    engine::Ref<engine::RectTransform> rect2;
    engine::Ref<engine::RectTransform> toDestination;
    engine::Color toColor{0, 0, 1, 1};
    float tweenDuration = 0.5f;
    engine::Vec3 moveVal{0, -1, 0};
    engine::Ease tweenType = engine::Ease::Spring;
    int loopCount = 0;
    float delay = 0;
    engine::Ref<engine::RectTransform> rectFromOrigin;

private:
    void StartSecondStep();
    void StartThirdStep();
};

}  // namespace Quorvix::Framework

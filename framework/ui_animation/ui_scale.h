// Tweens its object's local scale toward scaleVal on all three axes.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_Scale : public UIAnimation {
    ENGINE_OBJECT(UI_Scale, UIAnimation)

    UIAnimation* PlayAnimation() override;
    // Sets the local scale to initialScale.
    void ResetState() override;

    float tweenDuration = 1;
    float scaleVal = 1.2f;
    engine::Ease tweenType = engine::Ease::Spring;
    bool usePingPong = false;
    int loopCount = 1;
    float delay = 0;
    bool useCustomInitialScale = false;
    engine::Vec3 initialScale{1, 1, 1};

protected:
    // Captures the local scale, unless useCustomInitialScale.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

// Tweens its object's local rotation toward the Euler angles rotationVal (degrees).
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_LocalRotate : public UIAnimation {
    ENGINE_OBJECT(UI_LocalRotate, UIAnimation)

    UIAnimation* PlayAnimation() override;
    // Sets the world rotation from the Euler angles initialRotation.
    void ResetState() override;

    float TweenDuration = 1;
    engine::Vec3 rotationVal{0, -1, 0};
    engine::Ease TweenType = engine::Ease::Spring;
    int loopCount = 0;
    bool usePingPong = false;
    float delay = 0;
    bool useCustomInitialRotation = false;
    engine::Vec3 initialRotation{0, 0, 0};

protected:
    // Captures the world rotation as Euler angles, unless useCustomInitialRotation.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

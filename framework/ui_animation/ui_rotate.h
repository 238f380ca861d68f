// Tweens its object's world rotation toward the Euler angles rotationVal (degrees); no delay.
// Declared at global scope.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/ui_animation/ui_animation.h"

class UI_Rotate : public Quorvix::Framework::UIAnimation {
    ENGINE_OBJECT(UI_Rotate, Quorvix::Framework::UIAnimation)

    Quorvix::Framework::UIAnimation* PlayAnimation() override;
    // Sets the world rotation from the Euler angles initialRotation.
    void ResetState() override;

    float tweenDuration = 1;
    engine::Vec3 rotationVal{0, 1, 0};
    engine::Ease tweenType = engine::Ease::Spring;
    int loopCount = 1;
    bool usePingPong = false;
    bool useCustomInitialRotation = false;
    engine::Vec3 initialRotation{0, 0, 0};

protected:
    // Captures the world rotation as Euler angles, unless useCustomInitialRotation.
    void OnCreate() override;
};

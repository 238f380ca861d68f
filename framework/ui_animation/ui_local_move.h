// Tweens the anchored 3D position of its own rectangle toward moveVal.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_LocalMove : public UIAnimation {
    ENGINE_OBJECT(UI_LocalMove, UIAnimation)

    UIAnimation* PlayAnimation() override;
    // Sets the anchored 3D position to (initialPosition.x, initialPosition.y, 0).
    void ResetState() override;

    float TweenDuration = 1;
    engine::Vec3 moveVal{0, -1, 0};
    engine::Ease TweenType = engine::Ease::OutSine;
    int loopCount = 0;
    bool usePingPong = false;
    float delay = 0;
    bool useCustomInitialPosition = false;
    engine::Vec2 initialPosition{0, 0};

protected:
    // Captures x and y of the anchored 3D position, unless useCustomInitialPosition.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

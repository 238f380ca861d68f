// Moves its object to the world position moveVal and back, loopCount times.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_Move : public UIAnimation {
    ENGINE_OBJECT(UI_Move, UIAnimation)

    UIAnimation* PlayAnimation() override;
    // Sets the world position to (initialPosition.x, initialPosition.y, 0).
    void ResetState() override;

    float tweenDuration = 1;
    engine::Vec3 moveVal{0, -1, 0};
    engine::Ease tweenType = engine::Ease::Spring;
    int loopCount = 1;
    float delay = 0;
    bool useCustomInitialPosition = false;
    engine::Vec2 initialPosition{0, 0};

protected:
    // Captures x and y of the world position, unless useCustomInitialPosition.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

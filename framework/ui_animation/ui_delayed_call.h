// A wait that completes after `delay` seconds; keeps a group playing at least that long.
#pragma once

#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_DelayedCall : public UIAnimation {
    ENGINE_OBJECT(UI_DelayedCall, UIAnimation)

    UIAnimation* PlayAnimation() override;

    float delay = 2;
};

}  // namespace Quorvix::Framework

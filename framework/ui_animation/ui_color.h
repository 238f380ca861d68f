// Tweens the colour of a UI graphic from fromColor to toColor.
#pragma once

#include "engine/core/color.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_Color : public UIAnimation {
    ENGINE_OBJECT(UI_Color, UIAnimation)

    // The edit-time check: reports each reference it animates that is left empty.
    void Validate(engine::ValidationReport& report) const override;

    UIAnimation* PlayAnimation() override;
    // Sets the graphic's colour to initialColor.
    void ResetState() override;

    engine::Ref<engine::Graphic> graphic;
    engine::Color fromColor{1, 1, 1, 1};
    engine::Color toColor{0, 0, 0, 1};
    float duration = 1;
    engine::Ease tweenType = engine::Ease::Linear;
    int loopCount = 1;
    bool usePingPong = false;
    bool useCustomInitialColor = false;
    engine::Color initialColor{1, 1, 1, 1};

protected:
    // Captures the graphic's colour, unless useCustomInitialColor.
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

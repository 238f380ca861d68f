// One marker of the ranking bar: placed along its parent's rectangle at a threshold's ratio, with
// an animation played when the score reaches that threshold. Anchor the marker at its parent's
// centre: ratio 0.5 puts it in the middle, 0 and 1 put its edges on the parent's edges.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/ui_animation/ui_animation_group.h"

namespace engine {
class RectTransform;
}

namespace Quorvix::Modules {

class LevelRankingBarElementUI : public engine::Component {
    ENGINE_OBJECT(LevelRankingBarElementUI, engine::Component)

    // The marker's own rectangle and its parent's; null when the object has no RectTransform.
    engine::RectTransform* Transform() const;
    // Reports a ratio outside 0..1, then sets the anchored position to
    // ((parent width - own width) * (ratio - 0.5), 0), unclamped.
    void SetPositionAtRatio(float ratio);
    void PlayGetAnimation();
    // Cancels the animation with its completion callbacks run, then resets it.
    void ResetState();

    void Validate(engine::ValidationReport& report) const override;

    // Played when the marker's threshold is reached.
    engine::Ref<Framework::UIAnimationGroup> getAnimation;
};

}  // namespace Quorvix::Modules

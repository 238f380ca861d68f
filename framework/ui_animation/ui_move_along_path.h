// Runs another object along a path of points at a speed, in one pass, restarting or back and forth.
//
// The points are the world positions of `transforms` after its first entry (or, when
// getTransformsFromParent, of parentTransform's active descendants), fixed on creation. A disabled
// component does not play.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/ui_animation/ui_animation.h"

namespace Quorvix::Framework {

class UI_MoveAlongPath : public UIAnimation {
    ENGINE_OBJECT(UI_MoveAlongPath, UIAnimation)

    // The edit-time check: reports each reference it animates that is left empty.
    void Validate(engine::ValidationReport& report) const override;

    // Null, starting nothing, when the component is disabled.
    UIAnimation* PlayAnimation() override;
    // Places toAnimate on the first path point.
    void ResetState() override;

    // For the scene editor: the transforms setting is used only when not taken from the parent.
    bool ShowTransformsField() const { return !getTransformsFromParent; }
    const std::vector<engine::Vec3>& Path() const { return path; }

    engine::Ref<engine::Transform> toAnimate;
    bool getTransformsFromParent = true;
    engine::Ref<engine::Transform> parentTransform;
    std::vector<engine::Ref<engine::Transform>> transforms;
    bool deactivateTransforms = true;
    bool reversePath = false;
    bool orientToPath = false;
    bool randomizePath = false;
    engine::Vec3 randomizeMin{0, 0, 0};
    engine::Vec3 randomizeMax{0, 0, 0};
    float startDelay = 0;
    // World units per second.
    float speed = 6;
    float speedRandomness = 0;
    engine::LoopType loopType = engine::LoopType::BackAndForth;
    engine::Ease easeType = engine::Ease::Linear;

protected:
    // Randomises the speed once, fixes the path and places toAnimate on its first point.
    void OnCreate() override;

private:
    std::vector<engine::Vec3> path;
};

}  // namespace Quorvix::Framework

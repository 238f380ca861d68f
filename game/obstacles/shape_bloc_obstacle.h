// One block of a shape obstacle: shows its obstacle's score and breaks loose when the pole hits it.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/scene_event.h"

namespace engine {
class RigidBody;
class TextMesh;
}  // namespace engine

class ShapeObstacle;

class ShapeBlocObstacle : public engine::Component {
    ENGINE_OBJECT(ShapeBlocObstacle, engine::Component)

    // Frees every piece and pushes it forward along world +z with an impulse of 1; called by the
    // pole's trigger. A second hit pushes the pieces again. The first raises onFirstHitEvent.
    void OnHit();
    bool HasBeenHit() const { return hasBeenHit; }

    // The edit-time check: a block belongs under a ShapeObstacle, which gives it its score.
    void Validate(engine::ValidationReport& report) const override;

    // The block's pieces; kinematic until hit.
    std::vector<engine::Ref<engine::RigidBody>> rigidbodies;
    // The score labels on the block.
    std::vector<engine::Ref<engine::TextMesh>> texts;
    bool isLeftBlock = false;
    // Label colour of a left block; the components above 1 saturate when drawn.
    engine::Color blueColor{80.0f, 0.0f, 255.0f, 1.0f};
    // Label colour of a right block.
    engine::Color yellowColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    bool hasBeenHit = false;
    // Raised on the block's first hit only (the pole's trigger reports one hit per piece); the
    // templates wire the block's scorable to it, so the number on the block acts on the score.
    engine::SceneEvent onFirstHitEvent;

protected:
    void OnFirstFrame() override;
};

// A construction plot on the track: knocked away when the character's sphere runs into it, which
// slows the character down and takes weight off both buckets.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/template.h"

namespace engine {
class BoxCollider;
class RigidBody;
class World;
}  // namespace engine

class RunnerCharacter;

class ConstructionPlot : public engine::Component {
    ENGINE_OBJECT(ConstructionPlot, engine::Component)

    // Copies the plot template into the active scene and returns the new object; null (reported)
    // for an empty template. The caller places it.
    static engine::GameObject* Create(engine::World& world,
                                      const engine::TemplateRef& constructionPlotPrefab);

    // Frees the body, pushes it along `direction` (scaled by 1.5) and switches the trigger off, so
    // the plot cannot be hit twice.
    void OnHit(const engine::Vec3& direction);
    void Validate(engine::ValidationReport& report) const override;

    // The plot's trigger collider.
    engine::Ref<engine::BoxCollider> boxCollider;
    // The layer the character's object must be on to knock the plot over.
    int PLAYER_LAYER = 6;

    // The plot's body, found on the same object on creation.
    engine::Ref<engine::RigidBody> rb;
    // The character found at the last trigger entry.
    engine::Ref<RunnerCharacter> runnerCharacter;

protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// Scene data for the physics world's global settings: gravity, the collision matrix, whether
// queries see triggers, and the sweep limit. Applied when the component is created; the last one
// created wins. Put one on a manager object of the scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Two layers that do not interact.
struct LayerPair {
    ENGINE_RECORD(LayerPair)
    int a = 0;
    int b = 0;
};

class PhysicsSettings final : public Component {
    ENGINE_OBJECT(PhysicsSettings, Component)

    // Writes the settings into the world's physics.
    void Apply() const;
    void Validate(ValidationReport& report) const override;

protected:
    void OnCreate() override { Apply(); }

private:
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    float maxSweepDistance_ = 10;
    std::vector<LayerPair> ignoredLayerPairs_;
};

}  // namespace engine

// A wall of scored blocks on the track. Its launchers play their effect when the character passes
// them, but only while none of its blocks has been hit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ShapeBlocObstacle;
class ParticlesLauncher;

class ShapeObstacle : public engine::Component {
    ENGINE_OBJECT(ShapeObstacle, engine::Component)

    int32_t LeftScore() const { return leftScore; }
    int32_t RightScore() const { return rightScore; }
    // True when at least one of the blocks has been hit.
    bool AnyBlocHit() const;

    std::vector<engine::Ref<ShapeBlocObstacle>> blocs;
    std::vector<engine::Ref<ParticlesLauncher>> particlesLauncher;
    // The numbers shown on the left and right blocks.
    int32_t leftScore = 0;
    int32_t rightScore = 0;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnObstaclePassed(ParticlesLauncher& launcher);
};

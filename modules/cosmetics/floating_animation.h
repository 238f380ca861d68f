// Bobs its object up and down by `yOffset` above its starting local height and spins it about the
// world vertical axis. On a pooled copy the bob starts again from the starting height at every
// hand-out and stops, back at that height, at every return. Allocates nothing per frame.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Quorvix::Modules {
class Poolable;
}

class FloatingAnimation : public engine::Component {
    ENGINE_OBJECT(FloatingAnimation, engine::Component)

    // Cancels the running bob and starts a new one from the current height, so restarting while
    // raised moves the centre of the motion up.
    void RestartMovement();
    void CancelMovement();
    // True while a bob runs.
    bool IsMoving() const;

    bool startOnAwake = true;
    // Height of the bob above the starting local height, world units.
    float yOffset = 1;
    // Seconds of one way up (or down).
    float duration = 1;
    engine::Ease translationEaseType = engine::Ease::InOutSine;
    // Degrees per second of game time.
    float yRotationSpeed = 1;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    engine::Ref<Quorvix::Modules::Poolable> boundPoolable;
    engine::TweenId tween = 0;
    // The local height the running bob started from.
    float bobStartHeight = 0;
    // The parent's world rotation (and its inverse) the spin last used, and the parent's version
    // then: the spin reuses them until the parent, or its placement, changes.
    const engine::Transform* spinParent = nullptr;
    uint64_t spinParentVersion = 0;
    engine::Quat spinParentRotation{1, 0, 0, 0};
    engine::Quat spinParentInverse{1, 0, 0, 0};
    bool spinParentUnturned = true;
    // The last frame's turn and the degrees it was made for.
    float spinDegrees = 0;
    engine::Quat spinTurn{1, 0, 0, 0};
};

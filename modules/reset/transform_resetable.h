// A Resetable that puts its object back at the world position and rotation it had on creation.
#pragma once

#include "engine/core/math.h"
#include "modules/reset/resetable.h"

namespace Quorvix::Modules {

class TransformResetable : public Resetable {
    ENGINE_OBJECT(TransformResetable, Resetable)

    // Restores the world position, then the world rotation, then raises the reset events, so that
    // listeners see the object already in place. Scale and parent are not touched.
    void OnReset() override;

    engine::Vec3 InitialPosition() const { return initialPosition; }
    engine::Quat InitialRotation() const { return initialRotation; }

    engine::Vec3 initialPosition{0, 0, 0};
    engine::Quat initialRotation{1, 0, 0, 0};

protected:
    // Registers, then records the world placement.
    void OnCreate() override;
};

}  // namespace Quorvix::Modules

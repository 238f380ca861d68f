// The base of everything a PlayerController can drive.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Quorvix::Framework {

class Character : public engine::Component {
    ENGINE_OBJECT(Character, engine::Component)

    // The controller's request to move the character by `distance`; each character class decides
    // what it means. Empty here.
    virtual void Move(const engine::Vec3& /*distance*/) {}

protected:
    Character() = default;
};

}  // namespace Quorvix::Framework

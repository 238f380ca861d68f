// Marks an object that breaks destructibles by entering their triggers; it reports its speed
// through `getVelocity`, which whoever puts it on an object supplies. Without one it breaks nothing.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace Quorvix::Modules {

class Destructor : public engine::Component {
    ENGINE_OBJECT(Destructor, engine::Component)

    using GetVelocityDelegate = std::function<float()>;
    // The object's current speed, world units per second.
    GetVelocityDelegate getVelocity;
};

// Supplies the Destructor of its object with the speed of the object's rigid body.
class RigidbodySpeedDestructor : public engine::Component {
    ENGINE_OBJECT(RigidbodySpeedDestructor, engine::Component)

protected:
    void OnCreate() override;
};

}  // namespace Quorvix::Modules

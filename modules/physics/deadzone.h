// Removes every object whose collider enters its trigger: a pooled copy goes back to its pool
// (with `checkPoolable`), anything else is destroyed. Only the object carrying the collider is
// affected, not its parents. Its own collider is made a trigger on creation.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace Quorvix::Modules {

class Deadzone : public engine::Component {
    ENGINE_OBJECT(Deadzone, engine::Component)

    // Returns or destroys the object carrying `collider`.
    virtual void OnObjectEntered(engine::Collider& collider);

    // Return objects that carry a Poolable to their pool instead of destroying them.
    bool checkPoolable = true;

protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override { OnObjectEntered(other); }
    void Validate(engine::ValidationReport& report) const override;
};

}  // namespace Quorvix::Modules

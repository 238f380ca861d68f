// Removes itself the moment it is created: only this component goes, the scene object and its
// other components stay. Placeholder components that must leave no trace at run time derive from it.
#pragma once

#include "engine/core/component.h"

namespace Quorvix::Modules {

class DestroyOnAwake : public engine::Component {
    ENGINE_OBJECT(DestroyOnAwake, engine::Component)

protected:
    // Subclasses that override it call this one.
    void OnCreate() override;
};

}  // namespace Quorvix::Modules

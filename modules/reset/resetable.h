// A component that can be put back into its starting state without reloading the scene.
//
// Every Resetable registers with the scene's ResetableManager on creation (the manager must be
// listed in the gameflow manager) and ResetableManager::ResetAll resets them all.
#pragma once

#include "engine/core/event.h"
#include "engine/data/scene_event.h"
#include "framework/core/auto_register_manager.h"

namespace Quorvix::Modules {

class Resetable;
class ResetableManager;
using ResetableBase = Framework::Registerable<Resetable, ResetableManager>;

class Resetable : public ResetableBase {
    ENGINE_OBJECT(Resetable, ResetableBase)

    // Raises onReset with this component, then onResetEvent. Subclasses that override it call it
    // themselves, at the point their reset order needs.
    virtual void OnReset();

    // Raised on every reset, after onReset.
    engine::SceneEvent onResetEvent;
    engine::Event<Resetable&> onReset;
};

}  // namespace Quorvix::Modules

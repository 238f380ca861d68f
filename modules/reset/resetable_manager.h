// The scene manager that resets every registered Resetable at once.
#pragma once

#include "framework/core/auto_register_manager.h"
#include "modules/reset/resetable.h"

namespace Quorvix::Modules {

class ResetableManager : public Framework::AutoRegisterManager<Resetable> {
    ENGINE_OBJECT(ResetableManager, Framework::AutoRegisterManager<Resetable>)

    // Resets every registered element once, through a copy of the set, so that resets that create
    // or destroy resetables do not disturb the loop.
    void ResetAll();
};

}  // namespace Quorvix::Modules

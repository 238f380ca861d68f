// The base of a scene's UI manager: the controller through which the gameflow manager reaches the
// scene's panels. The panels' behaviour is built on top of it.
#pragma once

#include "framework/control/controller.h"

namespace Quorvix::Framework {

class UIManager : public Controller {
    ENGINE_OBJECT(UIManager, Controller)

protected:
    UIManager() = default;
};

}  // namespace Quorvix::Framework

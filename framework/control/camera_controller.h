// A controller that drives the camera of its own scene object.
#pragma once

#include "framework/control/controller.h"

namespace Quorvix::Framework {

class CameraController : public Controller {
    ENGINE_OBJECT(CameraController, Controller)

protected:
    CameraController() = default;
    void OnCreate() override;
};

}  // namespace Quorvix::Framework

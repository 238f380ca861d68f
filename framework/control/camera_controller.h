// A controller that drives the camera of its own scene object.
#pragma once

#include "engine/render/camera.h"
#include "framework/control/controller.h"

namespace Quorvix::Framework {

class CameraController : public Controller {
    ENGINE_OBJECT(CameraController, Controller)

    engine::Camera* ControlledCamera() const { return controlledCamera.get(); }

protected:
    CameraController() = default;
    // The controller's creation steps, then finds the camera on the same object.
    void OnCreate() override;

    engine::Ref<engine::Camera> controlledCamera;
};

}  // namespace Quorvix::Framework

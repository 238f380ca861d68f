// The runner game's camera controller: the camera the game scene's gameflow manager hands out.
// The camera rides along as a child of the runner, so the controller adds no behaviour of its own.
#pragma once

#include "framework/control/camera_controller.h"

class RunnerCameraController : public Quorvix::Framework::CameraController {
    ENGINE_OBJECT(RunnerCameraController, Quorvix::Framework::CameraController)
};

/*
 * Defines the engine type of the camera controller, with nothing registered on it.
 */
#include "game/controllers/runner_camera_controller.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(RunnerCameraController, "RunnerCameraController") {}

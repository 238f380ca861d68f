/*
 * Describes the character and the two controller types to the engine, and looks up the camera when
 * a camera controller is created.
 */
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/control/camera_controller.h"
#include "framework/control/character.h"
#include "framework/control/player_controller.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(Character, "Character") {}
ENGINE_DEFINE_TYPE(PlayerController, "PlayerController") {
    type.Field("controlledCharacter", &PlayerController::controlledCharacter);
}
ENGINE_DEFINE_TYPE(CameraController, "CameraController") {}

void CameraController::OnCreate() {
    // Without the base call, a source set in scene data would never be subscribed to.
    Controller::OnCreate();
    controlledCamera.Reset(GetComponent<engine::Camera>());
}

}  // namespace Quorvix::Framework

// The plain controllers and character a scene uses when it needs no behaviour of its own.
#pragma once

#include "framework/control/camera_controller.h"
#include "framework/control/character.h"
#include "framework/control/player_controller.h"

class MainCharacter : public Quorvix::Framework::Character {
    ENGINE_OBJECT(MainCharacter, Quorvix::Framework::Character)
};

class MainPlayerController : public Quorvix::Framework::PlayerController {
    ENGINE_OBJECT(MainPlayerController, Quorvix::Framework::PlayerController)
};

class MainCameraController : public Quorvix::Framework::CameraController {
    ENGINE_OBJECT(MainCameraController, Quorvix::Framework::CameraController)
};

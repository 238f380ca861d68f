/*
 * Defines the type descriptions of the three ready-made scene classes, adding no fields.
 */
#include "framework/control/main_controllers.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(MainCharacter, "MainCharacter") {}
ENGINE_DEFINE_TYPE(MainPlayerController, "MainPlayerController") {}
ENGINE_DEFINE_TYPE(MainCameraController, "MainCameraController") {}

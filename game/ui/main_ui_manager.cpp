/*
 * Registers the game's UI manager type, with no fields of its own.
 */
#include "game/ui/main_ui_manager.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(MainUIManager, "MainUIManager") {}

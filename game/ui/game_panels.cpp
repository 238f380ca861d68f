#include "game/ui/game_panels.h"

#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(StartUIPanel, "StartUIPanel") {}
ENGINE_DEFINE_TYPE(PlayingUIPanel, "PlayingUIPanel") {}
ENGINE_DEFINE_TYPE(EndUIPanel, "EndUIPanel") {}
ENGINE_DEFINE_TYPE(WinUIPanel, "WinUIPanel") {}
ENGINE_DEFINE_TYPE(LoseUIPanel, "LoseUIPanel") {}

// The concrete UI manager placed in the game scene.
#pragma once

#include "framework/ui/ui_manager.h"

class MainUIManager : public Quorvix::Framework::UIManager {
    ENGINE_OBJECT(MainUIManager, Quorvix::Framework::UIManager)
    MainUIManager() = default;
};

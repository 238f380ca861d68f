// A plain gameflow manager for simple scenes: loads the first level, then enters the start state.
#pragma once

#include "framework/gameflow/gameflow_manager.h"

class MainGameflowManager : public Quorvix::Framework::GameflowManager {
    ENGINE_OBJECT(MainGameflowManager, Quorvix::Framework::GameflowManager)

    MainGameflowManager() = default;

protected:
    void OnFirstFrame() override;
};

/*
 * Loads the first level of the list on the first frame, then leaves the flow to the base gameflow
 * manager.
 */
#include "game/flow/main_gameflow_manager.h"

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"
#include "modules/level/level_manager.h"

ENGINE_DEFINE_TYPE(MainGameflowManager, "MainGameflowManager") {}

void MainGameflowManager::OnFirstFrame() {
    if (auto* manager = GetManager<Quorvix::Modules::LevelManager>(true))
        manager->LoadLevel(0);
    else
        Quorvix::Debug::LogError("No LevelManager is listed in the gameflow manager: no level is loaded.",
                                 this);
    // Comes after the load, so that the level is requested before the start state is entered.
    GameflowManager::OnFirstFrame();
}

/*
 * Subscribes to the level manager on creation and rewrites its text on each level load. A missing
 * text or manager is only warned about, and the label then stays as it was.
 */
#include "game/ui/level_number_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "modules/level/level_manager.h"
#include "modules/level_widgets/level_text_ui.h"

using Quorvix::Debug;
using Quorvix::Modules::LevelManager;

ENGINE_DEFINE_TYPE(LevelNumberUI, "LevelNumberUI") {
    type.Field("textMesh", &LevelNumberUI::textMesh).Field("offset", &LevelNumberUI::offset);
}

void LevelNumberUI::OnCreate() {
    // A text assigned in the scene wins over the one on this object.
    if (!textMesh) textMesh.Reset(GetComponent<engine::Text>());
    if (!textMesh) Debug::LogWarning("LevelNumberUI: no text to write the level number into.", this);
    if (auto* manager = Quorvix::Framework::GameInstance::GetManager<LevelManager>(true))
        manager->onNewLevelLoaded.Add(this, &LevelNumberUI::OnNewLevelLoaded);
    else
        Debug::LogWarning("LevelNumberUI: there is no LevelManager in this scene.", this);
}

void LevelNumberUI::OnNewLevelLoaded(LevelManager& lvlMgr) {
    auto* level = lvlMgr.CurrentLevel();
    auto* text = textMesh.get();
    // The subscription is made even when no text was found, so both are checked on each load.
    if (!level || !text) return;
    // In 64 bits, so a large offset cannot overflow.
    const int64_t shown = int64_t{offset} + Quorvix::Modules::LevelTextUI::ShownLevelNumber(*level);
    // With offset 10, the level at index 2 shows 13.
    text->SetText(std::to_string(shown));
}

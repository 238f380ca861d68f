/*
 * Writes the number of a newly loaded level into a text. Creation finds the text and subscribes to
 * the level manager; the event handler then builds the label and passes it to the writer, which
 * does nothing without a text.
 */
#include "modules/level_widgets/level_text_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "modules/level/level_manager.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelTextUI, "LevelTextUI") {
    type.Field("textMesh", &LevelTextUI::textMesh);
}

int LevelTextUI::ShownLevelNumber(const Level& level) {
    return level.LevelIndex() + 1;
}

void LevelTextUI::OnCreate() {
    if (!textMesh) textMesh.Reset(GetComponent<engine::Text>());
    if (!textMesh) Debug::LogWarning("LevelTextUI: no text to write the level into.", this);
    // The lambda calls the virtual handler, so a subclass's override receives the event.
    if (auto* manager = Framework::GameInstance::GetManager<LevelManager>(true))
        manager->onNewLevelLoaded.Add(this, [this](LevelManager& m) { OnNewLevelLoaded(m); });
    else
        Debug::LogWarning("LevelTextUI: there is no LevelManager in this scene.", this);
}

void LevelTextUI::OnNewLevelLoaded(LevelManager& lvlMgr) {
    // Index 4 gives "Level 5"; with no level in play the previous label stays.
    if (Level* level = lvlMgr.CurrentLevel()) Write("Level " + std::to_string(ShownLevelNumber(*level)));
}

void LevelTextUI::Write(std::string label) {
    if (auto* text = textMesh.get()) text->SetText(std::move(label));
}

}  // namespace Quorvix::Modules

/*
 * Asks the level manager, once on creation, whether its level list has a problem, and sets the
 * notice text and the hint objects to match.
 */
#include "game/ui/level_list_problem_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "modules/level/level_manager.h"

ENGINE_DEFINE_TYPE(LevelListProblemUI, "LevelListProblemUI") {
    type.Field("textMesh", &LevelListProblemUI::textMesh)
        .Field("hideWhenBroken", &LevelListProblemUI::hideWhenBroken);
}

void LevelListProblemUI::OnCreate() {
    if (!textMesh) textMesh.Reset(GetComponent<engine::Text>());
    auto* levels = Quorvix::Framework::GameInstance::GetManager<Quorvix::Modules::LevelManager>(true);
    // Without a level manager the list counts as sound, so levels is non-null wherever broken is
    // true below.
    const bool broken = levels && !levels->LevelListProblem().empty();
    // The index counts from 0, so an unbuildable level at index 2 reads "LEVEL 3 CANNOT BE BUILT".
    if (auto* text = textMesh.get())
        // Numbered as the player counts levels; the log names the file and the problem.
        text->SetText(broken ? "LEVEL " + std::to_string(levels->UnbuildableLevelIndex() + 1) +
                                   " CANNOT BE BUILT"
                             : std::string());
    if (!broken) return;
    for (const auto& hidden : hideWhenBroken)
        if (auto* object = hidden.get()) object->SetActive(false);
}

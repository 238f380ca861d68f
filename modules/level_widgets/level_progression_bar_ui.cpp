/*
 * Shows the progression of the level in play on a slider. It binds in two ways that meet in
 * OnNewLevelLoaded: the manager's event for each later load, and a retry per frame until lvlMgr is
 * set, which covers a level loaded before this widget subscribed.
 */
#include "modules/level_widgets/level_progression_bar_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(LevelProgressionBarUI, "LevelProgressionBarUI") {
    type.Field("slider", &LevelProgressionBarUI::slider);
}

void LevelProgressionBarUI::OnCreate() {
    if (!slider) slider.Reset(GetComponent<engine::Slider>());
    if (auto* s = slider.get()) {
        // The range matches the clamped 0..1 of LevelProgression, so values reach the slider
        // unscaled.
        s->SetMinValue(0);
        s->SetMaxValue(1);
    } else {
        Debug::LogWarning("LevelProgressionBarUI: no slider to show the progression with.", this);
    }
    if (auto* manager = Framework::GameInstance::GetManager<LevelManager>(true))
        manager->onNewLevelLoaded.Add(this, &LevelProgressionBarUI::OnNewLevelLoaded);
}

void LevelProgressionBarUI::OnUpdate() {
    // Once bound, later levels arrive through the event alone, so no listener is added twice for
    // one level.
    if (lvlMgr) return;
    if (auto* manager = Framework::GameInstance::GetManager<LevelManager>(true)) OnNewLevelLoaded(*manager);
}

void LevelProgressionBarUI::OnNewLevelLoaded(LevelManager& manager) {
    Level* level = manager.CurrentLevel();
    if (!level) return;  // nothing in play yet: stay unbound and try again later
    // Set before the progression is looked up, so a level without one is reported once and not
    // again on each frame.
    lvlMgr.Reset(&manager);
    LevelProgression* progression = level->Progression();
    Debug::Assert(progression != nullptr,
                  "LevelProgressionBarUI can't bind to the level progression since it doesn't have any. "
                  "Add a LevelProgression component to the level.",
                  this);
    if (!progression) return;
    // The previous level's progression goes away with that level, and its listener with it.
    progression->onProgressionChanged.Add(this, &LevelProgressionBarUI::OnProgressionChanged);
    // The event is raised only on writes, so the slider is given the present value by hand.
    OnProgressionChanged(progression->Value());
}

void LevelProgressionBarUI::OnProgressionChanged(float value) {
    if (auto* s = slider.get()) s->SetValue(value);
}

}  // namespace Quorvix::Modules

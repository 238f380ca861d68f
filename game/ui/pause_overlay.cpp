/*
 * Mirrors the application's pause state onto the active flag of one panel object.
 */
#include "game/ui/pause_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

ENGINE_DEFINE_TYPE(PauseOverlay, "PauseOverlay") {
    type.Field("panel", &PauseOverlay::panel);
}

// Hides a panel that was left active in the scene, so it does not show before the first pause.
void PauseOverlay::OnCreate() {
    if (auto* p = panel.get()) p->SetActive(false);
}

void PauseOverlay::OnApplicationPause(bool paused) {
    if (auto* p = panel.get()) p->SetActive(paused);
}

void PauseOverlay::Validate(engine::ValidationReport& report) const {
    if (!panel) report.Problem(*this, "the pause overlay needs its panel");
}

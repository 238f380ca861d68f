/*
 * Forwards score changes from scene events to the scene's ScoreManager. Trigger passes the
 * component's stored value to ManualTrigger, which applies it through the manager if there is one.
 * Order matters when both kinds are used: from 10, adding 5 and then doubling gives 30, while
 * doubling first gives 25.
 */
#include "modules/scoring/scorable.h"

#include <string>

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Scorable, "Scorable") {}
ENGINE_DEFINE_TYPE(ScorableAdd, "ScorableAdd") {
    type.Field("scoreGain", &ScorableAdd::scoreGain)
        .Method("Trigger", &ScorableAdd::Trigger)
        .Method("ManualTrigger", &ScorableAdd::ManualTrigger);
}
ENGINE_DEFINE_TYPE(ScorableMult, "ScorableMult") {
    type.Field("scoreMultiplier", &ScorableMult::scoreMultiplier)
        .Method("Trigger", &ScorableMult::Trigger)
        .Method("ManualTrigger", &ScorableMult::ManualTrigger);
}

void Scorable::OnCreate() {
    ScorableBase::OnCreate();
    // Either step may find nothing, and scoreMgr then stays null without stopping creation.
    auto* gameflow = Framework::GameInstance::GameflowMgr();
    scoreMgr = gameflow ? gameflow->GetManager<ScoreManager>(true) : nullptr;
}

ScoreManager* Scorable::ManagerOrReport(const char* operation) const {
    // Checked on every trigger, not just on creation, because the reference can be empty by then.
    // The operation name opens the message, so the log tells which kind of change was skipped.
    auto* manager = scoreMgr.get();
    if (!manager)
        Debug::LogError(
            std::string(operation) + ": there is no ScoreManager in this scene; the score is unchanged.",
            this);
    return manager;
}

void ScorableAdd::Trigger() {
    ManualTrigger(scoreGain);
}

void ScorableAdd::ManualTrigger(float points) {
    if (auto* manager = ManagerOrReport("ScorableAdd")) manager->AddScore(points);
}

void ScorableMult::Trigger() {
    ManualTrigger(scoreMultiplier);
}

void ScorableMult::ManualTrigger(float multiplier) {
    if (auto* manager = ManagerOrReport("ScorableMult")) manager->MultiplyScore(multiplier);
}

}  // namespace Quorvix::Modules

#include "game/particles/particles_container.h"

#include "engine/core/type_builder.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "game/particles/particles_launcher.h"
#include "modules/level/level_manager.h"
#include "modules/level/level_progression.h"

using Quorvix::Framework::GameInstance;
using Quorvix::Modules::LevelManager;
using Quorvix::Modules::LevelProgression;

ENGINE_DEFINE_TYPE(ParticlesContainer, "ParticlesContainer") {
    type.Field("particlesLaunchers", &ParticlesContainer::particlesLaunchers)
        .Method("Activate", &ParticlesContainer::Activate);
}

namespace {
LevelProgression* ProgressionInPlay() {
    auto* manager = GameInstance::GetManager<LevelManager>(true);
    auto* level = manager ? manager->CurrentLevel() : nullptr;
    return level ? level->Progression() : nullptr;
}
}  // namespace

void ParticlesContainer::Activate() {
    for (const auto& launcher : particlesLaunchers)
        if (auto* l = launcher.get()) l->Hit();
}

void ParticlesContainer::OnFirstFrame() {
    progression.Reset(ProgressionInPlay());
    if (progression)
        progressionListener =
            progression->onProgressionChanged.Add(this, &ParticlesContainer::OnProgressionChanged);
    else
        Quorvix::Debug::LogError(
            "No level with a LevelProgression is in play: the finish effect never fires.", this);
}

bool ParticlesContainer::ReachesFinish(float value) {
    // The progression is a sum of spline lengths over their total in single precision, so a runner
    // standing on the end of the track can read a few units in the last place short of 1 (the
    // first shipped level ends on 0.99999988): that still is the finish.
    constexpr float kRoundingSlack = 1e-6f;
    return value >= 1.0f - kRoundingSlack;
}

void ParticlesContainer::OnProgressionChanged(float value) {
    if (!ReachesFinish(value)) return;
    Activate();
    if (auto* listened = progression.get()) listened->onProgressionChanged.Remove(progressionListener);
}

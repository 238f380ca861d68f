/*
 * Turns the character's entry into the trigger, or a direct call, into a Hit, which tells the
 * listeners and then starts whichever effects are set. Each Hit runs the whole sequence again.
 */
#include "game/particles/particles_launcher.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/character/runner_character.h"
#include "modules/pooling/poolable_spawner.h"

ENGINE_DEFINE_TYPE(ParticlesLauncher, "ParticlesLauncher") {
    type.Field("particleSystemToLaunch", &ParticlesLauncher::particleSystemToLaunch)
        .Field("burstSpawner", &ParticlesLauncher::burstSpawner)
        .Method("Hit", &ParticlesLauncher::Hit);
}

engine::ParticleSystem* ParticlesLauncher::ParticleSystemToLaunch() const {
    return particleSystemToLaunch.get();
}

void ParticlesLauncher::Hit() {
    OnObstaclePassed.Raise(*this);
    if (auto* particles = particleSystemToLaunch.get()) particles->Play();
    if (auto* spawner = burstSpawner.get()) spawner->Spawn();
}

void ParticlesLauncher::OnTriggerEnter(engine::Collider& other) {
    // The search goes up from the entering collider's object, so a part of the character counts as
    // the character, and several parts can each cause a Hit.
    if (other.gameObject().GetComponentInParent<RunnerCharacter>(true)) Hit();
}

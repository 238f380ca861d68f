// Plays a particle effect when the character passes through its trigger (or when told to): its
// own particle system, and a pooled burst from its spawner when it has one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}
namespace Quorvix::Modules {
class PoolableSpawner;
}

class ParticlesLauncher : public engine::Component {
    ENGINE_OBJECT(ParticlesLauncher, engine::Component)

    // Raises OnObstaclePassed with this launcher, then plays the effect and spawns the burst.
    void Hit();
    engine::ParticleSystem* ParticleSystemToLaunch() const;

    engine::Event<ParticlesLauncher&> OnObstaclePassed;

    engine::Ref<engine::ParticleSystem> particleSystemToLaunch;
    // Optional: hands out a pooled burst at its place on every hit.
    engine::Ref<Quorvix::Modules::PoolableSpawner> burstSpawner;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

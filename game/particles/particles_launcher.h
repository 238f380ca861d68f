// Plays a particle effect when the character passes through its trigger (or when told to).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

class ParticlesLauncher : public engine::Component {
    ENGINE_OBJECT(ParticlesLauncher, engine::Component)

    // Raises OnObstaclePassed with this launcher, then plays the effect.
    void Hit();
    engine::ParticleSystem* ParticleSystemToLaunch() const;

    engine::Event<ParticlesLauncher&> OnObstaclePassed;

    engine::Ref<engine::ParticleSystem> particleSystemToLaunch;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

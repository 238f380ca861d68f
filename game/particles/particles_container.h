// Fires a set of particle launchers once, when the level's progression reaches 1 (the finish).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

class ParticlesLauncher;
namespace Quorvix::Modules {
class LevelProgression;
}

class ParticlesContainer : public engine::Component {
    ENGINE_OBJECT(ParticlesContainer, engine::Component)

    // Hit() on every launcher, in order.
    void Activate();

    std::vector<engine::Ref<ParticlesLauncher>> particlesLaunchers;

    // True for a progression at the finish: 1, or short of it by no more than float rounding.
    static bool ReachesFinish(float value);

protected:
    void OnFirstFrame() override;

private:
    void OnProgressionChanged(float value);
    // The progression listened to, from the first frame until it reached 1.
    engine::Ref<Quorvix::Modules::LevelProgression> progression;
    engine::ListenerId progressionListener = 0;
};

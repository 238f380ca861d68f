// Plays a state chosen at random among candidate states of an animation state machine, on
// creation or on request.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Quorvix::Modules {

class RandomAnimation : public engine::Component {
    ENGINE_OBJECT(RandomAnimation, engine::Component)

    // One candidate state.
    struct AnimationStateInfo {
        ENGINE_RECORD(AnimationStateInfo)
        // The layer the state belongs to.
        int layerIndex = 0;
        // The state's name; when `stateHash` is 0 the hash is computed from it.
        std::string stateName;
        // The state machine's hash of the state name, what is passed when playing.
        int stateHash = 0;
    };

    // Plays a random state of `layerIndex`.
    void PlayRandomAnimation() { PlayRandomAnimation(layerIndex); }
    // Plays a uniformly chosen state among those of `layer`; false when there is none (or no
    // state machine).
    bool PlayRandomAnimation(int layer);
    // True when some candidate state belongs to `layer`.
    bool HasLayer(int layer) const;

    // The state machine to drive; the one on this object when left empty.
    engine::Ref<engine::Animator> animator;
    bool playRandomAnimOnAwake = true;
    // The layer used on creation and by PlayRandomAnimation().
    int layerIndex = 0;
    std::vector<AnimationStateInfo> states;

protected:
    void OnCreate() override;
    void Validate(engine::ValidationReport& report) const override;
};

}  // namespace Quorvix::Modules

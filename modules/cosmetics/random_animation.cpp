/*
 * Picks one entry of a list of animation states and plays it on the Animator. OnCreate settles
 * which Animator to use before it plays, since PlayRandomAnimation returns false without one. The
 * choice takes two passes over the same list, one to count the entries of the wanted layer and one
 * to walk to the picked entry.
 */
#include "modules/cosmetics/random_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(RandomAnimation::AnimationStateInfo, "AnimationStateInfo") {
    type.Field("layerIndex", &RandomAnimation::AnimationStateInfo::layerIndex)
        .Field("stateName", &RandomAnimation::AnimationStateInfo::stateName)
        .Field("stateHash", &RandomAnimation::AnimationStateInfo::stateHash);
}

// PlayRandomAnimation is overloaded, so the cast is needed to name the version without parameters;
// a bare member pointer would be ambiguous.
ENGINE_DEFINE_TYPE(RandomAnimation, "RandomAnimation") {
    type.Field("animator", &RandomAnimation::animator)
        .Field("playRandomAnimOnAwake", &RandomAnimation::playRandomAnimOnAwake)
        .Field("layerIndex", &RandomAnimation::layerIndex)
        .Field("states", &RandomAnimation::states)
        .Method("PlayRandomAnimation",
                static_cast<void (RandomAnimation::*)()>(&RandomAnimation::PlayRandomAnimation));
}

void RandomAnimation::OnCreate() {
    if (!animator) animator = GetComponent<engine::Animator>();
    Debug::Assert(static_cast<bool>(animator), "RandomAnimation needs an Animator.", this);
    if (playRandomAnimOnAwake) PlayRandomAnimation(layerIndex);
}

bool RandomAnimation::HasLayer(int layer) const {
    for (const auto& s : states)
        if (s.layerIndex == layer) return true;
    return false;
}

bool RandomAnimation::PlayRandomAnimation(int layer) {
    engine::Animator* target = animator.get();
    if (!target) return false;
    int candidates = 0;
    for (const auto& s : states) candidates += s.layerIndex == layer ? 1 : 0;
    if (candidates == 0) return false;
    int pick = world().random().Range(0, candidates);
    for (const auto& s : states) {
        // Counts `pick` down on entries of the wanted layer only, because the layer test
        // short-circuits before the decrement. With layers 0, 1, 0, 0, `layer` 0 and `pick` 1,
        // entry 0 lowers it to 0, entry 1 leaves it alone and entry 2 plays.
        if (s.layerIndex != layer || pick-- > 0) continue;
        // A non-zero stored hash wins over the name. With neither, 0 is passed on as it is.
        const int hash = s.stateHash != 0 || s.stateName.empty()
                             ? s.stateHash
                             : engine::Animator::StringToHash(s.stateName);
        target->Play(hash, layer);
        return true;
    }
    return false;
}

void RandomAnimation::Validate(engine::ValidationReport& report) const {
    if (!animator && !GetComponent<engine::Animator>())
        report.Problem(*this, "no animator is set and none is on this object: nothing plays");
    if (!states.empty() && !HasLayer(layerIndex))
        report.Problem(*this, "no state of layer " + std::to_string(layerIndex) + " among the states");
}

}  // namespace Quorvix::Modules

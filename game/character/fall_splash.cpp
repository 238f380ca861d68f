/*
 * Watches the falling figure after each frame's updates and fires the splash once when it has sunk
 * far enough. OnLateUpdate decides the moment, Burst plays the effect, and splashed_ links them.
 */
#include "game/character/fall_splash.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"

ENGINE_DEFINE_TYPE(FallSplash, "FallSplash") {
    type.Field("animator", &FallSplash::animator)
        .Field("figure", &FallSplash::figure)
        .Field("splash", &FallSplash::splash)
        .Field("depth", &FallSplash::depth)
        .Field("surfaceOffset", &FallSplash::surfaceOffset);
}

void FallSplash::OnCreate() {
    if (!animator) animator.Reset(gameObject().GetComponentInChildren<engine::Animator>(true));
}

void FallSplash::OnLateUpdate() {
    const engine::Animator* a = animator.get();
    if (!a || !a->GetBool("hasLost")) {
        // Clearing the flag whenever no fall is on arms the splash for the next fall.
        splashed_ = false;
        return;
    }
    const engine::Transform* f = figure.get();
    if (splashed_ || !f) return;
    // With the runner at height 2 and a depth of 0.4, the figure must drop below 1.6.
    if (f->position().y < transform().position().y - depth) Burst();
}

void FallSplash::Burst() {
    // Set before the target check, so a missing splash object is not tried again every frame.
    splashed_ = true;
    auto* target = splash.get();
    if (!target) return;
    const engine::Vec3 entry = figure->position();
    target->transform().SetPosition({entry.x, transform().position().y + surfaceOffset, entry.z});
    for (auto* particles : target->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->Clear();
        particles->Play();
    }
}

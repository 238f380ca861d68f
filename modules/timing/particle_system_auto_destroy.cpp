/*
 * Starts one timer per particle system and lets the last one to fire release or destroy the
 * object. The systems are collected once, at creation; each start, from creation or a pool
 * hand-out, cancels the old timers and refills releaseTimers. A firing timer takes its own id off
 * that list, and the object goes when this leaves it empty, whereas cancelling empties the list
 * without ending anything.
 */
#include "modules/timing/particle_system_auto_destroy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_system.h"
#include "framework/debug/debug.h"
#include "modules/pooling/poolable.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(ParticleSystemAutoDestroy, "ParticleSystemAutoDestroy") {}

void ParticleSystemAutoDestroy::OnCreate() {
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
        particleSystems.emplace_back(system);
    Debug::Assert(!particleSystems.empty(), "Couldn't find any ParticleSystem.", this);
    releaseTimers.reserve(particleSystems.size());
    boundPoolable = GetComponent<Poolable>();
    if (Poolable* poolable = boundPoolable.get()) {
        poolable->onInstantiated.Add(this, [this](Poolable&) {
            ReplaySystems();
            StartTimers();
        });
        poolable->onReleased.Add(this, [this](Poolable&) { CancelTimers(); });
    }
    StartTimers();
}

void ParticleSystemAutoDestroy::OnDestroyed() {
    CancelTimers();
}

void ParticleSystemAutoDestroy::StartTimers() {
    CancelTimers();
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) return;
    // With durations of 1, 3 and 2 seconds on the same clock, three ids are stored; the firings at
    // 1 and 2 leave one id, and the one at 3 ends the object.
    for (const auto& ref : particleSystems) {
        engine::ParticleSystem* system = ref.get();
        if (!system) continue;
        // The delayed call itself is empty: the real handler needs the timer's id, which is known
        // only after the timer has been made, so it is attached through OnComplete.
        auto& timer = tweens->DelayedCall(system->duration, [] {})
                          .SetUnscaledTime(system->useUnscaledTime)
                          .BindTo(this);
        const engine::TweenId id = timer.Id();
        timer.OnComplete([this, id] { OnTimerFired(id); });
        releaseTimers.push_back(id);
    }
}

void ParticleSystemAutoDestroy::CancelTimers() {
    if (releaseTimers.empty()) return;
    if (auto* tweens = world().Get<engine::TweenSystem>())
        for (engine::TweenId id : releaseTimers) tweens->Cancel(id);
    releaseTimers.clear();
}

void ParticleSystemAutoDestroy::OnTimerFired(engine::TweenId id) {
    std::erase(releaseTimers, id);
    if (!releaseTimers.empty()) return;
    if (Poolable* poolable = boundPoolable.get())
        poolable->Release(true);
    else
        world().Destroy(&gameObject());
}

void ParticleSystemAutoDestroy::Validate(engine::ValidationReport& report) const {
    if (gameObject().GetComponentsInChildren<engine::ParticleSystem>(true).empty())
        report.Problem(*this, "no ParticleSystem on this object or under it: it never goes away by itself");
}

void ParticleSystemAutoDestroy::ReplaySystems() {
    for (const auto& ref : particleSystems) {
        engine::ParticleSystem* system = ref.get();
        if (!system || !system->playOnAwake) continue;
        // Stopping with a clear drops particles left from the previous use, so Play begins from an
        // empty system.
        system->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
        system->Play();
    }
}

}  // namespace Quorvix::Modules

// Makes its object go away when its particle systems have run their emission duration (the
// longest one): back to its pool when it carries a Poolable, destroyed otherwise. A pooled copy
// plays its systems again and counts again from every hand-out; returning it cancels the count.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class ParticleSystem;
}

namespace Quorvix::Modules {

class Poolable;

class ParticleSystemAutoDestroy : public engine::Component {
    ENGINE_OBJECT(ParticleSystemAutoDestroy, engine::Component)

    // The systems found on creation in the object's active hierarchy.
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const {
        return particleSystems;
    }
    size_t RunningTimerCount() const { return releaseTimers.size(); }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    void StartTimers();
    void CancelTimers();
    void OnTimerFired(engine::TweenId id);
    // A new hand-out: the systems that play on their own start again from the beginning.
    void ReplaySystems();

    engine::Ref<Poolable> boundPoolable;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::TweenId> releaseTimers;
};

}  // namespace Quorvix::Modules

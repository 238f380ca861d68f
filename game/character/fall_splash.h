// The splash of a runner falling into the water: when the falling figure ("hasLost" on the
// animator) sinks `depth` below the runner's own height, every particle system under `splash`
// bursts where the figure went in, once per fall. Purely visual.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class FallSplash : public engine::Component {
    ENGINE_OBJECT(FallSplash, engine::Component)

    // True from the splash of the current fall until the fall is undone.
    bool HasSplashed() const { return splashed_; }

    // The one on this object or its children when left empty.
    engine::Ref<engine::Animator> animator;
    // The part that falls (the figure carrying the pole).
    engine::Ref<engine::Transform> figure;
    // Its particle systems are played at the point of entry.
    engine::Ref<engine::GameObject> splash;
    // How far below the runner's height the figure must sink, world units.
    float depth = 0.4f;
    // Height of the splash above the runner's, world units (the water's surface).
    float surfaceOffset = 0;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Burst();

    bool splashed_ = false;
};

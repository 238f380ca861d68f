// Keeps a camera that rides on the runner from jerking the world sideways with every drag: the
// camera follows the runner's sideways offset from the track with a smooth lag, and only part of
// the way, so the runner is seen moving across the track while the view glides after it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SplineFollower;
}

class SideFollowCamera : public engine::Component {
    ENGINE_OBJECT(SideFollowCamera, engine::Component)

    // Seconds for the view to close about two thirds of a sideways gap (usually 0.15 to 0.4).
    float smoothTime = 0.25f;
    // Share of the runner's sideways offset the view follows, 0 (a fixed view of the track) to 1.
    float followShare = 0.6f;

    // The view's sideways offset from the track's middle, world units.
    float ViewOffset() const { return viewOffset; }

protected:
    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::SplineFollower> follower;
    float baseLocalX = 0;
    float viewOffset = 0;
    bool hasFollower = false;
};

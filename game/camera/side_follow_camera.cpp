#include "game/camera/side_follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/debug/debug.h"

ENGINE_DEFINE_TYPE(SideFollowCamera, "SideFollowCamera") {
    type.Field("smoothTime", &SideFollowCamera::smoothTime)
        .Field("followShare", &SideFollowCamera::followShare);
}

void SideFollowCamera::OnFirstFrame() {
    follower.Reset(gameObject().GetComponentInParent<engine::SplineFollower>(true));
    if (!follower)
        Quorvix::Debug::LogError("SideFollowCamera: no SplineFollower among the camera's parents.", this);
    baseLocalX = transform().localPosition().x;
    if (auto* f = follower.get()) viewOffset = followShare * f->offset().x;
}

void SideFollowCamera::OnLateUpdate() {
    auto* f = follower.get();
    if (!f) return;
    const float offset = f->offset().x;
    const float target = std::clamp(followShare, 0.0f, 1.0f) * offset;
    // Frame-rate independent easing; a paused game (no scaled time) holds the view still.
    const float blend = smoothTime > 0 ? 1.0f - std::exp(-time().deltaTime / smoothTime) : 1.0f;
    viewOffset += (target - viewOffset) * blend;
    // The camera rides on the runner, which already carries the whole offset: take back the part
    // the view has not caught up with.
    engine::Vec3 local = transform().localPosition();
    local.x = baseLocalX + viewOffset - offset;
    transform().SetLocalPosition(local);
}

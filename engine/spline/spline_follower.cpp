/*
 * Keeps an object on a spline path, with its place held in percent_ as a fraction of the path's
 * length. OnUpdate advances that fraction by speed and frame time, while OnCreate and SetPercent
 * set it directly. They and SetOffset write the pose through ApplyPose, which reads the path's
 * frame and moves the transform. Apart from OnCreate, they raise onMoved after the pose is
 * written, so listeners see the new place.
 */
#include "engine/spline/spline_follower.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/spline/spline_path.h"

namespace engine {

// percent_ is not a data field; OnCreate derives it from startPercent.
ENGINE_DEFINE_TYPE(SplineFollower, "SplineFollower") {
    type.Field("spline", &SplineFollower::spline_)
        .Field("follow", &SplineFollower::follow)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("offset", &SplineFollower::offset_)
        .Field("startPercent", &SplineFollower::startPercent_)
        .Field("applyRotation", &SplineFollower::applyRotation_);
}

namespace {
// World units below which a teleport is no move at all.
constexpr float kSamePlace = 1e-4f;
}  // namespace

void SplineFollower::OnCreate() {
    percent_ = Clamp01(startPercent_);
    // Stand on the path from the start, without telling anyone: nothing has moved yet.
    if (SplinePath* path = spline_.get(); path && path->IsValid()) ApplyPose(*path, true);
}

void SplineFollower::SetSpline(SplinePath* spline) {
    spline_.Reset(spline);
    // A new path gets its own warning if it can't be followed. The object itself does not move
    // until the next pose is written.
    warnedUnusable_ = false;
    RebuildImmediate();
}

void SplineFollower::RebuildImmediate() {
    if (SplinePath* path = spline_.get()) path->Rebuild();
}

double SplineFollower::CalculateLength(double from, double to) const {
    SplinePath* path = spline_.get();
    return path ? path->LengthBetween(from, to) : 0.0;
}

void SplineFollower::SetPercent(double percent) {
    // A NaN stored in percent_ would stay there, since each update adds to the old value.
    if (std::isnan(percent)) {
        log::Warning("spline follower on '" + gameObject().name() +
                     "': refused a fraction that is not a number");
        return;
    }
    // Stored even without a usable path, so that a path set later is followed from this fraction.
    percent_ = Clamp01(percent);
    if (SplinePath* path = UsablePath()) {
        ApplyPose(*path, true);
        onMoved.Raise();
    }
}

void SplineFollower::SetOffset(const Vec2& offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        log::Warning("spline follower on '" + gameObject().name() +
                     "': refused an offset that is not a finite number");
        return;
    }
    offset_ = offset;
    SplinePath* path = spline_.get();
    if (path && path->IsValid() && IsCreated()) {
        // Not marked as a teleport: a change of offset counts as ordinary movement for physics.
        ApplyPose(*path, false);
        onMoved.Raise();
    }
}

SplinePath* SplineFollower::UsablePath() {
    SplinePath* path = spline_.get();
    if (path && path->IsValid()) return path;
    if (!warnedUnusable_) {
        warnedUnusable_ = true;
        log::Warning("spline follower on '" + gameObject().name() + "' stands still: " +
                     (path ? "its spline has fewer than two points" : "it has no spline"));
    }
    return nullptr;
}

void SplineFollower::OnUpdate() {
    if (!follow) return;
    SplinePath* path = UsablePath();
    if (!path) return;
    const double before = percent_;
    const double step = static_cast<double>(followSpeed) * static_cast<double>(time().deltaTime);
    const double length = path->Length();
    // Dividing by the length turns world units into a fraction: speed 2 for 0.5 seconds on a path
    // of length 10 adds 0.1. A path of no length can't be divided by, so any step goes straight to
    // the end it points to.
    if (length > 0)
        percent_ = Clamp01(percent_ + step / length);
    else if (step != 0)
        percent_ = step > 0 ? 1.0 : 0.0;
    ApplyPose(*path, false);
    onMoved.Raise();
    // Comparing with the fraction before the step makes this true only on the frame that reaches
    // the end: 0.95 to 1 counts, staying at 1 does not.
    const bool arrived =
        (step > 0 && percent_ >= 1 && before < 1) || (step < 0 && percent_ <= 0 && before > 0);
    // Comes last, so a listener may replace the spline: path is not used after this.
    if (arrived) onEndReached.Raise(percent_);
}

void SplineFollower::ApplyPose(SplinePath& path, bool teleport) {
    SplineFrame frame = path.FrameAt(percent_);
    // The frame's axes are unit vectors, so the offset is in world units whatever the path's
    // scale.
    Vec3 position = frame.position + frame.right * offset_.x + frame.up * offset_.y;
    Transform& t = transform();
    // A jump must not sweep the colliders through everything in between. A "jump" to where the
    // object already stands (the start of the next track) keeps the sweep of the last movement.
    if (teleport && glm::length(position - t.position()) > kSamePlace)
        if (auto* physics = world().Get<PhysicsWorld>()) physics->MarkTeleported(t);
    // The pose is written only after the check above, which needs the old position.
    if (applyRotation_)
        t.SetPositionAndRotation(position, LookRotation(frame.forward, frame.up));
    else
        t.SetPosition(position);
}

void SplineFollower::Validate(ValidationReport& report) const {
    // A missing spline is not reported here; UsablePath warns about it at run time.
    if (SplinePath* path = spline_.get(); path && !path->IsValid())
        report.Problem(*this, "follows a spline path with fewer than two points; it will stand still");
    if (!std::isfinite(followSpeed)) report.Problem(*this, "followSpeed is not a finite number");
}

}  // namespace engine

// The tween and timer facility of a World: makes tweens, advances them once per frame (phase 6,
// after the resumable routines) and completes or cancels them.
//
// Reach it from a component with world().Get<TweenSystem>(). Transform tweens are bound to the
// transform's object; value tweens and delayed calls are bound to nothing unless BindTo() is
// called, so bind them to the component whose callbacks they run. A tween bound to an object is
// cancelled, without completion, when that object is destroyed.
//
// Every factory refuses a target (or start) that is not a finite number: it logs a warning and
// returns a tween that leaves its target alone and completes on its first update, so that code
// waiting for the completion goes on.
//
// Tweens advance in the order they were made; a tween made during the update (in a completion
// callback) first advances in the next frame. Game-time tweens count seconds of the scaled clock
// (Time::time), unscaled ones seconds of real time (Time::unscaledTime), from the frame in which
// they were made.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/tween/tween.h"

namespace engine {

class World;
class Transform;

// How a path tween turns its object.
enum class PathOrientation {
    None = 0,
    // The object's forward (+z) along the path, its up as close to world up as possible.
    Forward,
    // Turned about the z axis only, its +x along the path: for movement in the screen plane.
    InPlane,
};

class TweenSystem final : public Subsystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // --- Values through callbacks -----------------------------------------------------------
    // From `from` to `to`, calling `onStep` with the value at every update.
    Tween& Value(float from, float to, float duration, std::function<void(float)> onStep);
    Tween& Value(const Vec3& from, const Vec3& to, float duration, std::function<void(Vec3)> onStep);
    Tween& Value(const Color& from, const Color& to, float duration, std::function<void(Color)> onStep);
    // From what `get` returns when the first pass begins to `target`, written through `set`.
    Tween& To(std::function<float()> get, std::function<void(float)> set, float target, float duration);
    Tween& To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& target, float duration);
    Tween& To(std::function<Color()> get, std::function<void(Color)> set, const Color& target,
              float duration);

    // --- Transforms (bound to the transform's object) ----------------------------------------
    Tween& Move(Transform& transform, const Vec3& worldTarget, float duration);
    Tween& MoveLocal(Transform& transform, const Vec3& localTarget, float duration);
    // Rotations turn the shortest way from the start rotation to the target.
    Tween& Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration);
    Tween& Rotate(Transform& transform, const Quat& worldTarget, float duration);
    Tween& RotateLocal(Transform& transform, const Vec3& localEulerDegrees, float duration);
    Tween& RotateLocal(Transform& transform, const Quat& localTarget, float duration);
    // The local scale.
    Tween& Scale(Transform& transform, const Vec3& target, float duration);
    Tween& Scale(Transform& transform, float uniformTarget, float duration);
    // Along a smooth curve from the object's world position through `worldPoints`, at `speed` world
    // units per second (the duration follows from the curve's length). When the object already
    // stands on the first point, the curve starts there. A speed that is not a positive number is
    // refused.
    Tween& MovePath(Transform& transform, std::vector<Vec3> worldPoints, float speed,
                    PathOrientation orientation = PathOrientation::None);

    // --- Timers -------------------------------------------------------------------------------
    // Calls `action` (the first completion callback) after `delay` seconds.
    Tween& DelayedCall(float delay, std::function<void()> action);

    // --- Control ------------------------------------------------------------------------------
    // Stops the tween at once without running its completion callbacks; false when none runs.
    bool Cancel(TweenId id);
    // Cancels every tween bound to `owner`; returns how many.
    size_t CancelAllOwnedBy(const Object& owner);
    void CancelAll();
    bool IsRunning(TweenId id) const;
    // The running tween with this id, or null. Do not keep the pointer past the current phase.
    Tween* Find(TweenId id);
    size_t Count() const { return byId_.size(); }

    // --- Subsystem ----------------------------------------------------------------------------
    void AdvanceTimers() override;
    void OnComponentDestroyed(Component& component) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    friend class Tween;

    Tween& Make(float duration);
    Tween& Refuse(const char* what);
    void Bind(Tween& tween, const Object* owner);
    void Unbind(Tween& tween);
    void Finish(Tween& tween);
    void Step(Tween& tween);
    double Clock(const Tween& tween) const;

    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::unordered_map<TweenId, Tween*> byId_;
    std::unordered_map<const Object*, std::vector<TweenId>> byOwner_;
    TweenId nextId_ = 1;
    bool advancing_ = false;
    bool anyFinished_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PathOrientation, {{engine::PathOrientation::None, "none"},
                                            {engine::PathOrientation::Forward, "forward"},
                                            {engine::PathOrientation::InPlane, "inPlane"}});

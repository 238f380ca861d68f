/*
 * Creates tweens, advances them and finds them by id or owner. A factory checks its input, calls
 * Make and stores functions on the tween: apply_ writes the value for a progress, and begin_,
 * where the start is not given, reads it. AdvanceTimers passes each unfinished tween to Step,
 * which waits out the delay, runs begin_ once, applies the progress and at the end runs the
 * completion callbacks. tweens_ owns the objects, while byId_ and byOwner_ refer only to
 * unfinished ones; Finish removes a tween from both lookups before AdvanceTimers frees it.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline_curve.h"

namespace engine {
namespace {

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vec3& v) {
    return IsFinite(v);
}
bool Finite(const Quat& q) {
    return IsFinite(q);
}
bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

float Blend(float a, float b, float p) {
    return a + (b - a) * p;
}
Vec3 Blend(const Vec3& a, const Vec3& b, float p) {
    return a + (b - a) * p;
}
Color Blend(const Color& a, const Color& b, float p) {
    return Color::Lerp(a, b, p);
}
// The shortest way round; progress beyond 0..1 (overshooting curves) turns further along the arc.
Quat Blend(const Quat& a, const Quat& b, float p) {
    return glm::normalize(glm::slerp(a, b, p));
}

// A value read when the first pass begins, then blended towards the target.
template <class T, class Get, class Set>
void MakeTo(std::function<bool()>& begin, std::function<void(float, bool)>& apply, Get get, Set set,
            T target) {
    // Both functions share this cell: begin fills it and apply reads it at each step, so begin has
    // to run first. Reading this late lets a delayed tween start from wherever the value is by
    // then.
    auto start = std::make_shared<T>();
    begin = [start, get = std::move(get)] {
        *start = get();
        return Finite(*start);
    };
    apply = [start, set = std::move(set), target](float p, bool) { set(Blend(*start, target, p)); };
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

double TweenSystem::Clock(const Tween& tween) const {
    const Time& t = world_.time();
    return tween.unscaled_ ? t.unscaledTime : t.time;
}

Tween& TweenSystem::Make(float duration) {
    auto owned = std::unique_ptr<Tween>(new Tween());
    Tween& tween = *owned;
    tween.system_ = this;
    tween.id_ = nextId_++;
    if (!std::isfinite(duration)) {
        log::Warning("tween: a duration that is not a finite number counts as 0");
        duration = 0;
    }
    tween.duration_ = duration;
    tween.startClock_ = Clock(tween);
    // The unique_ptr keeps the tween at a fixed address, so this plain pointer and the returned
    // reference survive growth of tweens_.
    byId_[tween.id_] = &tween;
    tweens_.push_back(std::move(owned));
    return tween;
}

// Hands back a real tween so that the caller can go on chaining. Step completes it on its next
// update whatever delay is set, so completion callbacks still run although no value is written.
Tween& TweenSystem::Refuse(const char* what) {
    log::Warning(std::string("tween: refused ") + what + " that is not a finite number");
    Tween& tween = Make(0);
    tween.refused_ = true;
    return tween;
}

// --- Values ------------------------------------------------------------------------------

Tween& TweenSystem::Value(float from, float to, float duration, std::function<void(float)> onStep) {
    if (!Finite(from) || !Finite(to)) return Refuse("a value");
    Tween& t = Make(duration);
    t.apply_ = [from, to, onStep = std::move(onStep)](float p, bool) {
        if (onStep) onStep(Blend(from, to, p));
    };
    return t;
}

Tween& TweenSystem::Value(const Vec3& from, const Vec3& to, float duration,
                          std::function<void(Vec3)> onStep) {
    if (!Finite(from) || !Finite(to)) return Refuse("a vector");
    Tween& t = Make(duration);
    t.apply_ = [from, to, onStep = std::move(onStep)](float p, bool) {
        if (onStep) onStep(Blend(from, to, p));
    };
    return t;
}

Tween& TweenSystem::Value(const Color& from, const Color& to, float duration,
                          std::function<void(Color)> onStep) {
    if (!Finite(from) || !Finite(to)) return Refuse("a colour");
    Tween& t = Make(duration);
    t.apply_ = [from, to, onStep = std::move(onStep)](float p, bool) {
        if (onStep) onStep(Blend(from, to, p));
    };
    return t;
}

Tween& TweenSystem::To(std::function<float()> get, std::function<void(float)> set, float target,
                       float duration) {
    // A missing getter or setter is refused as well, since calling an empty std::function throws.
    if (!Finite(target) || !get || !set) return Refuse("a target");
    Tween& t = Make(duration);
    MakeTo(t.begin_, t.apply_, std::move(get), std::move(set), target);
    return t;
}

Tween& TweenSystem::To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& target,
                       float duration) {
    if (!Finite(target) || !get || !set) return Refuse("a target");
    Tween& t = Make(duration);
    MakeTo(t.begin_, t.apply_, std::move(get), std::move(set), target);
    return t;
}

Tween& TweenSystem::To(std::function<Color()> get, std::function<void(Color)> set, const Color& target,
                       float duration) {
    if (!Finite(target) || !get || !set) return Refuse("a target");
    Tween& t = Make(duration);
    MakeTo(t.begin_, t.apply_, std::move(get), std::move(set), target);
    return t;
}

// --- Transforms ----------------------------------------------------------------------------

namespace {

// What a transform tween reads once its transform is gone: refused as not a finite number.
template <class T>
T NotANumber() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    if constexpr (std::is_same_v<T, Quat>)
        return Quat(nan, nan, nan, nan);
    else
        return T(nan);
}

}  // namespace

// Forms the whole body of a transform tween and returns from the enclosing function. It uses that
// function's `transform` and `duration` by name, so the parameters must keep those names.
// Destroying the game object cancels the tween, but BindTo may move it to another owner; the
// lambdas therefore hold a Ref and look the transform up at each call.
#define ENGINE_TRANSFORM_TWEEN(Type, target, getter, setter, what)  \
    do {                                                            \
        if (!Finite(target)) return Refuse(what);                   \
        Tween& t = Make(duration);                                  \
        Ref<Transform> ref(&transform);                             \
        MakeTo<Type>(                                               \
            t.begin_, t.apply_,                                     \
            [ref]() -> Type {                                       \
                if (Transform* tr = ref.get()) return tr->getter(); \
                return NotANumber<Type>();                          \
            },                                                      \
            [ref](const Type& v) {                                  \
                if (Transform* tr = ref.get()) tr->setter(v);       \
            },                                                      \
            target);                                                \
        Bind(t, &transform.gameObject());                           \
        return t;                                                   \
    } while (false)

Tween& TweenSystem::Move(Transform& transform, const Vec3& worldTarget, float duration) {
    ENGINE_TRANSFORM_TWEEN(Vec3, worldTarget, position, SetPosition, "a position");
}

Tween& TweenSystem::MoveLocal(Transform& transform, const Vec3& localTarget, float duration) {
    ENGINE_TRANSFORM_TWEEN(Vec3, localTarget, localPosition, SetLocalPosition, "a position");
}

// The angles become a quaternion, so whole turns are lost: starting from no rotation, 270 degrees
// about one axis turns 90 the other way, and 360 does not turn at all.
Tween& TweenSystem::Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration) {
    if (!Finite(worldEulerDegrees)) return Refuse("a rotation");
    return Rotate(transform, EulerDegrees(worldEulerDegrees), duration);
}

Tween& TweenSystem::Rotate(Transform& transform, const Quat& worldTarget, float duration) {
    ENGINE_TRANSFORM_TWEEN(Quat, worldTarget, rotation, SetRotation, "a rotation");
}

Tween& TweenSystem::RotateLocal(Transform& transform, const Vec3& localEulerDegrees, float duration) {
    if (!Finite(localEulerDegrees)) return Refuse("a rotation");
    return RotateLocal(transform, EulerDegrees(localEulerDegrees), duration);
}

Tween& TweenSystem::RotateLocal(Transform& transform, const Quat& localTarget, float duration) {
    ENGINE_TRANSFORM_TWEEN(Quat, localTarget, localRotation, SetLocalRotation, "a rotation");
}

Tween& TweenSystem::Scale(Transform& transform, const Vec3& target, float duration) {
    ENGINE_TRANSFORM_TWEEN(Vec3, target, localScale, SetLocalScale, "a scale");
}

Tween& TweenSystem::Scale(Transform& transform, float uniformTarget, float duration) {
    return Scale(transform, Vec3(uniformTarget), duration);
}

#undef ENGINE_TRANSFORM_TWEEN

Tween& TweenSystem::MovePath(Transform& transform, std::vector<Vec3> worldPoints, float speed,
                             PathOrientation orientation) {
    bool pointsFinite =
        std::all_of(worldPoints.begin(), worldPoints.end(), [](const Vec3& p) { return IsFinite(p); });
    if (!pointsFinite || worldPoints.empty()) return Refuse("a path");
    if (!(speed > 0) || !std::isfinite(speed)) return Refuse("a path speed");
    Vec3 start = transform.position();
    // The path begins where the transform stands now. That point is added only if it is more than
    // 1e-5 units from the first one; the comparison uses squared distance.
    if (glm::dot(worldPoints.front() - start, worldPoints.front() - start) > 1e-10f)
        worldPoints.insert(worldPoints.begin(), start);
    auto curve = std::make_shared<SplineCurve>();
    curve->Build(worldPoints, false);
    // The speed becomes a duration: a curve 6 units long at speed 2 takes 3 seconds per pass.
    // Easing still varies the pace within the pass.
    Tween& t = Make(static_cast<float>(curve->Length() / speed));
    Ref<Transform> ref(&transform);
    t.apply_ = [ref, curve, orientation](float p, bool towardsTarget) {
        Transform* tr = ref.get();
        if (!tr) return;
        tr->SetPosition(curve->PositionAt(p));
        if (orientation == PathOrientation::None) return;
        // A pass back towards the start walks the curve in reverse, so the direction is flipped to
        // match the actual travel.
        Vec3 travel = curve->DirectionAt(p) * (towardsTarget ? 1.0f : -1.0f);
        if (orientation == PathOrientation::Forward) {
            tr->SetRotation(LookRotation(travel, kUp));
        } else if (travel.x * travel.x + travel.y * travel.y > 1e-12f) {
            // Turns about kForward alone, by the angle of travel in the x-y plane. Travel with
            // almost no x or y part gives no usable angle and leaves the rotation as it was.
            tr->SetRotation(glm::angleAxis(std::atan2(travel.y, travel.x), kForward));
        }
    };
    Bind(t, &transform.gameObject());
    return t;
}

// --- Timers ---------------------------------------------------------------------------------

Tween& TweenSystem::DelayedCall(float delay, std::function<void()> action) {
    if (std::isnan(delay)) log::Warning("tween: a delayed call's delay that is not a number counts as 0");
    // A zero-length tween without a value: it completes on the first update after the delay, and
    // the action runs as its completion callback. Cancelling the tween therefore drops the action.
    Tween& t = Make(0);
    t.SetDelay(delay);
    t.OnComplete(std::move(action));
    return t;
}

// --- Control --------------------------------------------------------------------------------

void TweenSystem::Bind(Tween& tween, const Object* owner) {
    // A tween has one owner at most, so an earlier binding, including the one a transform factory
    // makes, is replaced.
    Unbind(tween);
    if (!owner) return;
    tween.owner_ = Ref<const Object>(owner);
    tween.ownerKey_ = owner;
    tween.hasOwner_ = true;
    byOwner_[owner].push_back(tween.id_);
}

void TweenSystem::Unbind(Tween& tween) {
    if (!tween.hasOwner_) return;
    // The raw key still finds the list when the owner is gone and owner_ reads as null. It serves
    // only as a key and is not dereferenced.
    auto it = byOwner_.find(tween.ownerKey_);
    if (it != byOwner_.end()) {
        std::erase(it->second, tween.id_);
        if (it->second.empty()) byOwner_.erase(it);
    }
    tween.owner_.Reset();
    tween.ownerKey_ = nullptr;
    tween.hasOwner_ = false;
}

void TweenSystem::Finish(Tween& tween) {
    Unbind(tween);
    byId_.erase(tween.id_);
    // Only marks the tween. The object stays in tweens_ until AdvanceTimers erases it, so the
    // reference held by Step remains valid.
    tween.finished_ = true;
    tween.begin_ = nullptr;
    tween.apply_ = nullptr;
    anyFinished_ = true;
}

bool TweenSystem::Cancel(TweenId id) {
    auto it = byId_.find(id);
    // An id that has completed or was already cancelled is no longer listed, so a second cancel
    // has no effect.
    if (it == byId_.end()) return false;
    Tween& tween = *it->second;
    Finish(tween);
    tween.completions_.clear();
    return true;
}

size_t TweenSystem::CancelAllOwnedBy(const Object& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return 0;
    // Copied because each Cancel removes its id from this very list, and the last one erases the
    // map entry.
    std::vector<TweenId> ids = it->second;
    size_t cancelled = 0;
    for (TweenId id : ids) cancelled += Cancel(id) ? 1 : 0;
    return cancelled;
}

void TweenSystem::CancelAll() {
    std::vector<TweenId> ids;
    ids.reserve(byId_.size());
    for (const auto& [id, tween] : byId_) ids.push_back(id);
    for (TweenId id : ids) Cancel(id);
}

bool TweenSystem::IsRunning(TweenId id) const {
    return byId_.contains(id);
}

Tween* TweenSystem::Find(TweenId id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void TweenSystem::OnComponentDestroyed(Component& component) {
    CancelAllOwnedBy(component);
}
void TweenSystem::OnObjectDestroyed(GameObject& object) {
    CancelAllOwnedBy(object);
}

// --- The update ------------------------------------------------------------------------------

void TweenSystem::Step(Tween& tween) {
    // hasOwner_ tells a tween whose owner is gone from one that was never bound, as owner_ is null
    // in both cases.
    if (tween.hasOwner_ && !tween.owner_) {
        Cancel(tween.id_);
        return;
    }
    bool complete = tween.refused_;
    if (!complete) {
        double elapsed = Clock(tween) - tween.startClock_;
        if (elapsed < tween.delay_) return;
        if (!tween.begun_) {
            tween.begun_ = true;
            if (tween.begin_ && !tween.begin_()) {
                log::Warning("tween: refused a start value that is not a finite number");
                // Leads to the else branch below: the target is never written, and the completion
                // callbacks run now instead of after the duration.
                tween.refused_ = true;
            }
        }
        if (!tween.refused_) {
            bool towardsTarget = true;
            float progress = tween.ProgressAt(elapsed - tween.delay_, towardsTarget, complete);
            if (tween.apply_) tween.apply_(progress, towardsTarget);
            // The value's own callback may have cancelled this tween.
            if (tween.finished_) return;
        } else {
            complete = true;
        }
    }
    if (!complete) return;
    // Taken out before Finish and run last, so a callback finds this tween no longer running, and
    // cancelling its id cannot drop the callbacks still to come.
    auto callbacks = std::move(tween.completions_);
    tween.completions_.clear();
    Finish(tween);
    for (auto& callback : callbacks) callback();
}

void TweenSystem::AdvanceTimers() {
    // A callback may call AdvanceTimers again. Without this return, tweens would be stepped twice
    // and the inner call would erase entries the outer loop still indexes.
    if (advancing_) return;
    advancing_ = true;
    // Tweens made by callbacks during this update wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        // A callback earlier in this loop may have cancelled this tween, which stays in the list
        // until the erase below.
        if (!tween.finished_) Step(tween);
    }
    advancing_ = false;
    if (anyFinished_) {
        // Erasing waits until the loop is over, since it shifts indices and frees tweens. It also
        // clears those cancelled between updates.
        std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished_; });
        anyFinished_ = false;
    }
}

}  // namespace engine

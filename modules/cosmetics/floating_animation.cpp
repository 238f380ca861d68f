#include "modules/cosmetics/floating_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "modules/pooling/poolable.h"

using Quorvix::Modules::Poolable;

ENGINE_DEFINE_TYPE(FloatingAnimation, "FloatingAnimation") {
    type.Field("startOnAwake", &FloatingAnimation::startOnAwake)
        .Field("yOffset", &FloatingAnimation::yOffset)
        .Field("duration", &FloatingAnimation::duration)
        .Field("translationEaseType", &FloatingAnimation::translationEaseType)
        .Field("yRotationSpeed", &FloatingAnimation::yRotationSpeed)
        .Method("RestartMovement", &FloatingAnimation::RestartMovement)
        .Method("CancelMovement", &FloatingAnimation::CancelMovement);
}

void FloatingAnimation::OnCreate() {
    boundPoolable = gameObject().GetComponentInParent<Poolable>(true);
    if (Poolable* poolable = boundPoolable.get()) {
        poolable->onInstantiated.Add(this, [this](Poolable&) {
            // OnCreate may have started the bob already; the check keeps a hand-out from starting
            // it again from a height partway through.
            if (startOnAwake && !IsMoving()) RestartMovement();
        });
        // The return has already stopped the bob's tween; put the object back where the bob began.
        poolable->onReleased.Add(this, [this](Poolable&) {
            // An id of 0 means no bob was started or it was cancelled, so there is no height to
            // restore. The id stays set when the tween system stops the tween itself, which is how
            // this handler still knows of it.
            if (tween == 0) return;
            CancelMovement();
            engine::Vec3 p = transform().localPosition();
            p.y = bobStartHeight;
            transform().SetLocalPosition(p);
        });
    }
    if (startOnAwake) RestartMovement();
}

void FloatingAnimation::RestartMovement() {
    // The old tween must go first, or two of them would write the height.
    CancelMovement();
    auto* tweens = world().Get<engine::TweenSystem>();
    if (!tweens) return;
    // The start is the height at this moment, so a restart in mid-bob shifts the whole movement:
    // begun at 1 and restarted at 1.3, it runs from 1.3.
    bobStartHeight = transform().localPosition().y;
    engine::Transform* t = &transform();
    tween = tweens
                ->To([t] { return t->localPosition().y; },
                     [t](float y) {
                         // The position is read again at each step, so changes made elsewhere to x
                         // and z survive.
                         engine::Vec3 p = t->localPosition();
                         p.y = y;
                         t->SetLocalPosition(p);
                     },
                     bobStartHeight + yOffset, duration)
                .SetEase(translationEaseType)
                .SetPingPong(0)
                .BindTo(this)
                .Id();
}

bool FloatingAnimation::IsMoving() const {
    auto* tweens = world().Get<engine::TweenSystem>();
    // A non-zero id alone is not enough, since the tween may have ended or been stopped without
    // this component clearing it.
    return tween != 0 && tweens && tweens->IsRunning(tween);
}

// Leaves the object at the height it has reached; only the pool return puts it back.
void FloatingAnimation::CancelMovement() {
    if (tween == 0) return;
    if (auto* tweens = world().Get<engine::TweenSystem>()) tweens->Cancel(tween);
    tween = 0;
}

void FloatingAnimation::OnUpdate() {
    const float degrees = yRotationSpeed * time().deltaTime;
    if (degrees == 0 || !std::isfinite(degrees)) return;
    engine::Transform& t = transform();
    // At a steady frame time the turn is the same every frame: its sine and cosine are kept.
    if (degrees != spinDegrees) {
        spinDegrees = degrees;
        spinTurn = glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0));
    }
    const engine::Quat spin = spinTurn;
    const engine::Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalRotation(spin * t.localRotation());
        return;
    }
    // The same operations as SetRotation(spin * rotation()), and so the same result, with the
    // parent's world rotation and its inverse kept while the parent's placement stays as it was
    // (a decoration's parents rarely move), where those two calls would each walk the chain.
    if (parent != spinParent || parent->Version() != spinParentVersion) {
        spinParent = parent;
        spinParentVersion = parent->Version();
        spinParentRotation = parent->rotation();
        spinParentInverse = glm::inverse(spinParentRotation);
        spinParentUnturned = spinParentRotation == engine::Quat(1, 0, 0, 0);
    }
    // Under a parent that is not turned (decorations placed straight under a level's root) the two
    // turns by the parent change nothing but the sign of a zero, so they are left out.
    if (spinParentUnturned) {
        t.SetLocalRotation(spin * glm::normalize(t.localRotation()));
        return;
    }
    const engine::Quat world = glm::normalize(spinParentRotation * t.localRotation());
    t.SetLocalRotation(spinParentInverse * (spin * world));
}

void FloatingAnimation::Validate(engine::ValidationReport& report) const {
    if (!std::isfinite(yOffset)) report.Problem(*this, "yOffset must be a number");
    if (!std::isfinite(duration) || duration < 0) report.Problem(*this, "duration must be 0 or more seconds");
    if (!std::isfinite(yRotationSpeed)) report.Problem(*this, "yRotationSpeed must be a number");
}

/*
 * On every update, copies the input's touches and turns each one's phase into calls of virtual
 * raisers, which in turn raise the public events. Creation takes a multi-touch hold on the input,
 * and destruction gives it back.
 */
#include "framework/control/mobile_control_events.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(MobileControlEvents, "MobileControlEvents") {
    type.Field("swipeMinVelocity", &MobileControlEvents::swipeMinVelocity);
}

void MobileControlEvents::Clear() {
    onTouchDown.Clear();
    onTouchUp.Clear();
    onTouch.Clear();
    onTap.Clear();
    onSwipe.Clear();
}

engine::Vec2 MobileControlEvents::GetTouchVelocity(const engine::Touch& touch) {
    // Same place at the same time gives 0/0, a velocity that is not a number and fails every
    // comparison, so it is never a swipe.
    const float duration = static_cast<float>(touch.time - touch.startTime);
    return (touch.position - touch.startPosition) / duration;
}

void MobileControlEvents::OnCreate() {
    if (auto* input = world().Get<engine::Input>()) {
        input->HoldMultiTouch();
        // Remembered so that OnDestroyed releases only a hold that was really taken, for example
        // not when the world had no Input at creation.
        holdsMultiTouch = true;
    }
}

void MobileControlEvents::OnDestroyed() {
    if (!holdsMultiTouch) return;
    if (auto* input = world().Get<engine::Input>()) input->ReleaseMultiTouch();
    holdsMultiTouch = false;
}

void MobileControlEvents::OnUpdate() {
    auto* input = world().Get<engine::Input>();
    if (!input) return;
    // A copy: a listener may feed the input or destroy this component.
    const std::vector<engine::Touch> touches = input->touches();
    for (const engine::Touch& touch : touches) HandleTouch(touch);
}

void MobileControlEvents::HandleTouch(const engine::Touch& touch) {
    using engine::TouchPhase;
    switch (touch.phase) {
        case TouchPhase::Began:
            OnTouchDown(touch);
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            OnTouch(touch);
            return;
        // The only phase that can raise two events: up always comes first, then a tap or a swipe.
        case TouchPhase::Ended: {
            OnTouchUp(touch);
            if (touch.isTap) {
                OnTap(touch);
                // Returning here keeps a quick tap from also being measured as a swipe.
                return;
            }
            engine::Vec2 velocity = GetTouchVelocity(touch);
            // Compares squares, which needs no square root. With the default 100, a velocity of
            // (60, 80) gives 3600 + 6400 = 10000 and just counts as a swipe.
            if (velocity.x * velocity.x + velocity.y * velocity.y >= swipeMinVelocity * swipeMinVelocity)
                OnSwipe(touch, velocity);
            return;
        }
        // A listener that tracks fingers from onTouchDown gets no closing event for a cancelled
        // one.
        case TouchPhase::Cancelled:
        case TouchPhase::None:
            return;
    }
}

// The listeners are reached only through this raiser and the four below, so an override that does
// not call its base version withholds the event from them.
void MobileControlEvents::OnTouchDown(const engine::Touch& touch) {
    onTouchDown.Raise(touch);
}
void MobileControlEvents::OnTouchUp(const engine::Touch& touch) {
    onTouchUp.Raise(touch);
}
void MobileControlEvents::OnTouch(const engine::Touch& touch) {
    onTouch.Raise(touch);
}
void MobileControlEvents::OnTap(const engine::Touch& touch) {
    onTap.Raise(touch);
}
void MobileControlEvents::OnSwipe(const engine::Touch& touch, engine::Vec2 velocity) {
    onSwipe.Raise(touch, velocity);
}

}  // namespace Quorvix::Framework

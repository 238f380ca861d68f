// Turns the input's touch list into five plain events per finger: down, still down, up, tap and
// swipe. Every finger is handled on its own; positions and velocities are screen pixels.
//
// A finished contact raises onTouchUp, then at most one of onTap (the input classified it as a
// tap) or onSwipe (its average velocity reaches swipeMinVelocity); a cancelled contact raises
// nothing. Subclasses can intercept each event by overriding its raiser. While the component
// exists it holds the input's multi-touch tracking on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/input/touch.h"

namespace Quorvix::Framework {

class MobileControlEvents : public engine::Component {
    ENGINE_OBJECT(MobileControlEvents, engine::Component)

    // Removes every listener of all five events.
    void Clear();
    // A contact's average velocity, pixels per second, from where and when it began to now.
    static engine::Vec2 GetTouchVelocity(const engine::Touch& touch);

    // The slowest movement, in pixels per second, that still counts as a swipe.
    float swipeMinVelocity = 100;

    engine::Event<const engine::Touch&> onTouchDown;
    engine::Event<const engine::Touch&> onTouchUp;
    engine::Event<const engine::Touch&> onTouch;
    engine::Event<const engine::Touch&> onTap;
    engine::Event<const engine::Touch&, engine::Vec2> onSwipe;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnUpdate() override;

    virtual void OnTouchDown(const engine::Touch& touch);
    virtual void OnTouchUp(const engine::Touch& touch);
    virtual void OnTouch(const engine::Touch& touch);
    virtual void OnTap(const engine::Touch& touch);
    virtual void OnSwipe(const engine::Touch& touch, engine::Vec2 velocity);

private:
    void HandleTouch(const engine::Touch& touch);

    bool holdsMultiTouch = false;
};

}  // namespace Quorvix::Framework

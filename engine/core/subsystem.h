// A facility that takes part in the frame: input, physics, tweens, drawing.
//
// The World calls each installed subsystem at its phase, in the order they were installed.
#pragma once

namespace engine {

class World;
class GameObject;
class Component;
class Scene;
class Transform;

class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Phase 1: read input for this frame.
    virtual void ReadInput() {}
    // Inside phase 2, after the physics-step hooks: simulate one step and deliver contacts.
    virtual void Simulate(float /*step*/) {}
    // Phase 6: advance tweens and timers by this frame's time.
    virtual void AdvanceTimers() {}
    // Phase 8: draw the frame (windowed runs and screenshots only).
    virtual void Draw() {}
    // A component is about to be destroyed (after its OnDestroyed hook).
    virtual void OnComponentDestroyed(Component&) {}
    // An object is about to be destroyed (after its components).
    virtual void OnObjectDestroyed(GameObject&) {}
    // The world placement of a watched transform changed (see Transform::AddWatcher).
    virtual void OnTransformChanged(Transform&) {}
    // The application lost or regained focus.
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine

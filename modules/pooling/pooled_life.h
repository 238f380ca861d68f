// Starting and ending a life of a reused object hierarchy (see Poolable).
#pragma once

namespace engine {
class GameObject;
}

namespace Quorvix::Modules {

// From now on, listeners added by the hierarchy's objects and components belong to this life.
void BeginLifeOf(engine::GameObject& root);
// Stops the hierarchy's tweens, timers and routines, drops the listeners of the life that ends and
// puts its rigid bodies at rest.
void EndLifeOf(engine::GameObject& root);

}  // namespace Quorvix::Modules

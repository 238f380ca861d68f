#include "engine/setup/standard_subsystems.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_system.h"

namespace engine {

void InstallStandardSubsystems(World& world, const SubsystemOptions& options) {
    // Each subsystem is added here in frame-phase order as it becomes available.
    (void)options;
    world.AddSubsystem<PhysicsWorld>();
    world.AddSubsystem<TweenSystem>(world);
}

}  // namespace engine

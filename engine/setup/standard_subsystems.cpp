#include "engine/setup/standard_subsystems.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/preferences.h"
#include "engine/tween/tween_system.h"

namespace engine {

void InstallStandardSubsystems(World& world, const SubsystemOptions& options) {
    // Each subsystem is added here in frame-phase order as it becomes available.
    world.AddSubsystem<Input>(world, options.screenWidth, options.screenHeight);
    world.AddSubsystem<PhysicsWorld>();
    world.AddSubsystem<Preferences>(options.dataDir.empty() ? DefaultDataFolder()
                                                            : std::filesystem::path(options.dataDir));
    world.AddSubsystem<TweenSystem>(world);
}

}  // namespace engine

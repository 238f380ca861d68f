#include "engine/setup/standard_subsystems.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/preferences.h"
#include "engine/render/graphics.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_input.h"

namespace engine {

void InstallStandardSubsystems(World& world, const SubsystemOptions& options) {
    // Each subsystem is added here in frame-phase order as it becomes available.
    Input& input = world.AddSubsystem<Input>(world, options.screenWidth, options.screenHeight);
    // Presses on interactable widgets are the UI's; it reads the pointer right after Input.
    world.AddSubsystem<UiInput>(world).UseInput(input);
    world.AddSubsystem<PhysicsWorld>();
    world.AddSubsystem<Preferences>(options.preferencesInMemory ? std::filesystem::path()
                                    : options.dataDir.empty()   ? DefaultDataFolder()
                                                                : std::filesystem::path(options.dataDir));
    world.AddSubsystem<TweenSystem>(world);
    // Screen size and what is on screen, without GL; the GL renderer is added only by windowed
    // runs and screenshots (engine/render/gl/install_renderer.h).
    world.AddSubsystem<Graphics>(world, options.screenWidth, options.screenHeight);
}

}  // namespace engine

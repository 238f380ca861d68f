// The executable's ways of running: headless, windowed, and the validate command.
#pragma once

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

// The shipped assets folder: --assets, else next to the executable, else the source tree's.
std::string FindAssetsFolder(const Options& options);

// Sets a World up from the options: assets roots, build scenes, seed, subsystems.
// Returns an error line, or "" when the World is ready.
std::string PrepareWorld(engine::World& world, const Options& options);

int RunHeadless(const Options& options);
int RunValidate(const Options& options);
int RunWindowed(const Options& options);

}  // namespace app

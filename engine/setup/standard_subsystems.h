// Installs the engine's standard subsystems (input, physics, tweens, drawing) in a World.
#pragma once

#include <string>

namespace engine {

class World;

struct SubsystemOptions {
    // Screen size in pixels, for input and drawing.
    int screenWidth = 540;
    int screenHeight = 960;
    // Folder of the preferences store; empty for the user's data folder (see engine/prefs/data_folder.h).
    std::string dataDir;
    // Keeps the preferences in memory only (nothing read or written), whatever dataDir says.
    bool preferencesInMemory = false;
};

void InstallStandardSubsystems(World& world, const SubsystemOptions& options = {});

}  // namespace engine

// Installs the engine's standard subsystems (input, physics, tweens, drawing) in a World.
#pragma once

namespace engine {

class World;

struct SubsystemOptions {
    // Screen size in pixels, for input and drawing.
    int screenWidth = 540;
    int screenHeight = 960;
};

void InstallStandardSubsystems(World& world, const SubsystemOptions& options = {});

}  // namespace engine

// Scene changes asked for on the command line (--change-scene FRAME:SCENE): at the start of frame
// FRAME the game instance changes to SCENE the way the game itself would, under the loading
// screen. A development aid: the shipped game never leaves its game scene, so this is how a run
// shows and traces the loading screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {
class World;
}

namespace app {

struct SceneChange {
    long frame = 0;
    std::string scene;         // a name of the game instance's scene list ...
    std::optional<int> index;  // ... or a build index, when SCENE is a whole number
};

// Parses FRAME:SCENE; on failure returns nothing and says why in `problem`.
std::optional<SceneChange> ParseSceneChange(const std::string& text, std::string& problem);

class SceneChangeSchedule : public engine::Subsystem {
public:
    SceneChangeSchedule(engine::World& world, std::vector<SceneChange> changes);
    void ReadInput() override;

private:
    engine::World& world_;
    std::vector<SceneChange> changes_;
};

}  // namespace app

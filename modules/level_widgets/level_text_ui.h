// A label that reads "Level " and the number of each level loaded after its creation; numbers
// shown to the player start at 1 (the level whose levelIndex is 0 is "Level 1"). A subclass writes
// another label by overriding OnNewLevelLoaded.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Quorvix::Modules {

class Level;
class LevelManager;

class LevelTextUI : public engine::Component {
    ENGINE_OBJECT(LevelTextUI, engine::Component)

    // The number a player sees for a level: its levelIndex + 1.
    static int ShownLevelNumber(const Level& level);

    virtual void OnNewLevelLoaded(LevelManager& lvlMgr);

    // Left empty, the text on the same object is used.
    engine::Ref<engine::Text> textMesh;

protected:
    // Listens to the level manager's new levels.
    void OnCreate() override;
    // Writes `label` into textMesh, if there is one.
    void Write(std::string label);
};

}  // namespace Quorvix::Modules

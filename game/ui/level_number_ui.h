// A label that reads the number of each level loaded after its creation, alone, shifted by
// `offset`: offset + levelIndex + 1, so the first level shows 1 with offset 0.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Quorvix::Modules {
class LevelManager;
}

class LevelNumberUI : public engine::Component {
    ENGINE_OBJECT(LevelNumberUI, engine::Component)

    void OnNewLevelLoaded(Quorvix::Modules::LevelManager& lvlMgr);

    // Left empty, the text on the same object is used.
    engine::Ref<engine::Text> textMesh;
    // Added to the shown number.
    int32_t offset = 0;

protected:
    // Listens to the level manager's new levels.
    void OnCreate() override;
};

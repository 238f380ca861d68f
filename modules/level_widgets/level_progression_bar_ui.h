// A slider (0..1) that follows the progression of the level in play: it rebinds on every new level
// and, until it is bound, looks for the level manager every frame, which covers a level loaded
// before the bar existed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace Quorvix::Modules {

class LevelManager;

class LevelProgressionBarUI : public engine::Component {
    ENGINE_OBJECT(LevelProgressionBarUI, engine::Component)

    // Binds to `manager` and reads the progression of its level in play. Without a level in play
    // the bar stays unbound; a level without LevelProgression is reported (the bar stays bound).
    void OnNewLevelLoaded(LevelManager& manager);

    // Left empty, the slider on the same object is used.
    engine::Ref<engine::Slider> slider;

protected:
    // Range 0..1, and listens to the level manager's new levels.
    void OnCreate() override;
    // While unbound: binds to the scene's level manager.
    void OnUpdate() override;

    // The level manager the bar is bound to, or none.
    engine::Ref<LevelManager> lvlMgr;

private:
    void OnProgressionChanged(float value);
};

}  // namespace Quorvix::Modules

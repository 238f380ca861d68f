// A slider that shows the score against the thresholds of the level in play, with one marker per
// threshold. On every new level the markers are reset and placed (the extra ones hidden); as the
// score rises, the marker of each threshold reached plays its animation once. Marker 0 stands for
// the lowest threshold and never plays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "modules/level/level_ranking.h"
#include "modules/level_widgets/level_ranking_bar_element_ui.h"

namespace Quorvix::Modules {

class LevelManager;
class ScoreManager;

class LevelRankingBarUI : public engine::Component {
    ENGINE_OBJECT(LevelRankingBarUI, engine::Component)

    void OnNewLevelLoaded(LevelManager& manager);
    void OnScoreChanged(ScoreManager& scoreManager);

    LevelRanking* CurrentRanking() const { return currentRanking.get(); }
    int32_t LastTriggeredRankingBarElementIndex() const { return lastTriggeredRankingBarElementIndex; }

    // Left empty, the slider on the same object is used.
    engine::Ref<engine::Slider> slider;
    // Entry i stands for threshold i.
    std::vector<engine::Ref<LevelRankingBarElementUI>> rankingElements;

protected:
    // Listens to new levels and to score changes; slider minimum 0.
    void OnCreate() override;

    engine::Ref<LevelRanking> currentRanking;
    int32_t lastTriggeredRankingBarElementIndex = 0;
};

}  // namespace Quorvix::Modules

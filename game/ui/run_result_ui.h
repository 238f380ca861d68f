// The result of a run on the win panel: the score, and the ranking stars earned with it (one per
// threshold of the level's ranking that the score reached), written each time the panel shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class Graphic;
}  // namespace engine

class RunResultUI : public engine::Component {
    ENGINE_OBJECT(RunResultUI, engine::Component)

    // The number of stars earned with `score` against the ascending `thresholds`.
    static int StarsEarned(float score, const std::vector<float>& thresholds);

    // Shows "<scorePrefix><score>"; may be empty.
    engine::Ref<engine::Text> scoreText;
    std::string scorePrefix = "SCORE ";
    // The stars in order; the first `earned` take earnedColor, the rest missedColor.
    std::vector<engine::Ref<engine::Graphic>> stars;
    engine::Color earnedColor{1.0f, 0.8f, 0.1f, 1.0f};
    engine::Color missedColor{1.0f, 1.0f, 1.0f, 0.35f};

protected:
    void OnEnable() override;
};

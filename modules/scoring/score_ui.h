// Shows the scene's score in a UI text, rounded to a whole number, and plays a short animation
// on every change of the score. The label is first written at the first change, not on creation.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace Quorvix::Framework {
class UIAnimationGroup;
}

namespace Quorvix::Modules {

class ScoreManager;

class ScoreUI : public engine::Component {
    ENGINE_OBJECT(ScoreUI, engine::Component)

    // The label text of a score: the nearest whole number (a half goes to the even neighbour), in
    // plain decimal digits with a minus sign for negative values.
    static std::string FormatScore(float score);

    // The label; may be empty.
    engine::Ref<engine::Text> text;
    // Played on every change of the score unless already playing; may be empty.
    engine::Ref<Framework::UIAnimationGroup> onGainedScoreAnimation;

protected:
    engine::Text* Text() const { return text.get(); }
    void OnCreate() override;

private:
    void OnScoreChanged(ScoreManager& scoreManager);
};

}  // namespace Quorvix::Modules

// The scene's score: one float, changed by additions and multiplications in the order they are
// asked for, never rounded or clamped. Keeps the set of Scorable components of the scene.
//
// With a Resetable on its own object, every reset of the scene puts the score back to 0.
#pragma once

#include "engine/core/event.h"
#include "framework/core/auto_register_manager.h"

namespace Quorvix::Modules {

class Resetable;
class Scorable;

class ScoreManager : public Framework::AutoRegisterManager<Scorable> {
    ENGINE_OBJECT(ScoreManager, Framework::AutoRegisterManager<Scorable>)

    float CurrentScore() const { return currentScore; }
    // Stores the score and raises onScoreChanged, whether or not the value differs.
    void SetCurrentScore(float value);

    // Adds `scoreGain` and raises onScoreAdded; a gain of (about) 0 changes nothing and raises
    // nothing.
    void AddScore(float scoreGain);
    // Multiplies the score by `scoreMultiplier` and raises onScoreMultiplied, even for a factor of 1.
    void MultiplyScore(float scoreMultiplier);

    // Puts the score back to 0 (raising onScoreChanged).
    virtual void OnReset(Resetable& resetable);

    // Raised after an addition, with the added amount.
    engine::Event<ScoreManager&, float> onScoreAdded;
    // Raised after a multiplication, with the factor.
    engine::Event<ScoreManager&, float> onScoreMultiplied;
    // Raised on every assignment of the score.
    engine::Event<ScoreManager&> onScoreChanged;

protected:
    void OnCreate() override;

private:
    float currentScore = 0;
};

}  // namespace Quorvix::Modules

// The element type completes the manager's set; included last because it includes this header.
#include "modules/scoring/scorable.h"  // IWYU pragma: export

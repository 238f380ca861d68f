// Components that change the scene's score when triggered (Trigger is meant for scene wiring, for
// example to a pickable's onPickedEvent). Each registers with the scene's ScoreManager on creation.
#pragma once

#include "engine/core/ref.h"
#include "framework/core/auto_register_manager.h"
#include "modules/scoring/score_manager.h"

namespace Quorvix::Modules {

using ScorableBase = Framework::Registerable<Scorable, ScoreManager>;

class Scorable : public ScorableBase {
    ENGINE_OBJECT(Scorable, ScorableBase)

    // Applies this component's own value to the score.
    virtual void Trigger() = 0;

    // The scene's manager found on creation; null when the scene has none.
    ScoreManager* ScoreMgr() const { return scoreMgr.get(); }

protected:
    Scorable() = default;
    // Registers with the manager, then finds it through the current gameflow manager.
    void OnCreate() override;
    // The manager, or null after reporting that there is none (the caller then skips its change).
    ScoreManager* ManagerOrReport(const char* operation) const;

    engine::Ref<ScoreManager> scoreMgr;
};

// Adds scoreGain to the score on every trigger.
class ScorableAdd : public Scorable {
    ENGINE_OBJECT(ScorableAdd, Scorable)

    void Trigger() override;
    // Adds `points` instead of scoreGain.
    void ManualTrigger(float points);
    float ScoreGain() const { return scoreGain; }

    float scoreGain = 1;
};

// Multiplies the score by scoreMultiplier on every trigger.
class ScorableMult : public Scorable {
    ENGINE_OBJECT(ScorableMult, Scorable)

    void Trigger() override;
    // Multiplies by `multiplier` instead of scoreMultiplier.
    void ManualTrigger(float multiplier);
    float ScoreMultiplier() const { return scoreMultiplier; }

    float scoreMultiplier = 1;
};

}  // namespace Quorvix::Modules

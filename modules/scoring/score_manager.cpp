#include "modules/scoring/score_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "modules/reset/resetable.h"
#include "modules/scoring/scorable.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(ScoreManager, "ScoreManager") {}

namespace {

// True when a and b differ by less than a millionth of the larger magnitude, or by less than eight
// times the smallest positive float (so only 0 itself and the tiniest values equal 0).
bool Approximately(float a, float b) {
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void ScoreManager::OnCreate() {
    AutoRegisterManager<Scorable>::OnCreate();
    if (auto* resetable = GetComponent<Resetable>()) resetable->onReset.Add(this, &ScoreManager::OnReset);
}

void ScoreManager::SetCurrentScore(float value) {
    currentScore = value;
    world().trace().Write("score", {{"value", currentScore}});
    onScoreChanged.Raise(*this);
}

void ScoreManager::AddScore(float scoreGain) {
    if (Approximately(scoreGain, 0)) return;
    SetCurrentScore(currentScore + scoreGain);
    onScoreAdded.Raise(*this, scoreGain);
}

void ScoreManager::MultiplyScore(float scoreMultiplier) {
    SetCurrentScore(currentScore * scoreMultiplier);
    onScoreMultiplied.Raise(*this, scoreMultiplier);
}

void ScoreManager::OnReset(Resetable&) {
    SetCurrentScore(0);
}

}  // namespace Quorvix::Modules

/*
 * Implements the level's lookup and release, and the write of its progression value. Both types
 * are registered here. SetValue stores first and raises afterwards, so a listener that calls
 * Value() reads the new number.
 */
#include "modules/level/level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"
#include "modules/level/level_progression.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Level, "Level") {
    type.Field("levelIndex", &Level::levelIndex);
}
ENGINE_DEFINE_TYPE(LevelProgression, "LevelProgression") {}

LevelProgression* Level::Progression() const {
    return GetComponent<LevelProgression>();
}

void Level::Release() {
    world().Destroy(&gameObject());
}

// A value of 1.2 is reported, stored as 1 and raised as 1.
void LevelProgression::SetValue(float newValue) {
    Debug::Assert(newValue >= 0 && newValue <= 1, "Value must be between 0 and 1.", this);
    // NaN passes no comparison; it is stored as 0.
    value = std::isnan(newValue) ? 0.0f : std::clamp(newValue, 0.0f, 1.0f);
    onProgressionChanged.Raise(value);
}

}  // namespace Quorvix::Modules

// The fraction 0..1 of a level already covered, with an event on every write.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Quorvix::Modules {

class LevelProgression : public engine::Component {
    ENGINE_OBJECT(LevelProgression, engine::Component)

    float Value() const { return value; }
    // Reports a value outside 0..1, stores it clamped and raises onProgressionChanged with the
    // stored value, also when it did not change.
    void SetValue(float newValue);

    engine::Event<float> onProgressionChanged;

private:
    float value = 0;
};

}  // namespace Quorvix::Modules

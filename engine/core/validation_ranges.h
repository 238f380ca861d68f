// Range checks for the edit-time check of settings: settings that divide, time something or count
// something must hold a finite number in their range, or the rules' arithmetic breaks at run time.
#pragma once

#include "engine/core/component.h"

namespace engine {

// A problem unless `value` is a finite number from `min` to `max`.
void CheckRange(ValidationReport& report, const Component& where, const char* setting, double value,
                double min, double max);
// A problem unless `value` is a finite number above 0 (a divisor, a threshold).
void CheckPositive(ValidationReport& report, const Component& where, const char* setting, double value);

}  // namespace engine

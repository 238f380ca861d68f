/*
 * Reports a setting whose value is not finite or lies outside its bounds, with the allowed values
 * and the one found.
 */
#include "engine/core/validation_ranges.h"

#include <cmath>
#include <sstream>
#include <string>

namespace engine {

namespace {
std::string Shown(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

void CheckRange(ValidationReport& report, const Component& where, const char* setting, double value,
                double min, double max) {
    // Both ends are allowed: for 0 to 1, both 0 and 1 pass, and 1.01 is reported.
    if (std::isfinite(value) && value >= min && value <= max) return;
    report.Problem(where, std::string(setting) + " must be a number from " + Shown(min) + " to " +
                              Shown(max) + ", got " + Shown(value));
}

void CheckPositive(ValidationReport& report, const Component& where, const char* setting, double value) {
    if (std::isfinite(value) && value > 0) return;
    report.Problem(where, std::string(setting) + " must be a number above 0, got " + Shown(value));
}

}  // namespace engine

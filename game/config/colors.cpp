/*
 * Turns a colour into text, by name or by shape, with a fallback for values outside the enum.
 */
#include "game/config/colors.h"

std::string ColorName(Colors color) {
    for (const auto& [value, name] : engine::EnumNames<Colors>::Values())
        if (value == color) return name;
    // A value without a name comes out as its number.
    return std::to_string(static_cast<int32_t>(color));
}

std::string ColorSymbol(Colors color) {
    switch (color) {
        case Colors::Yellow:
            return "\u2605";
        case Colors::Blue:
            return "\u25CF";
        case Colors::Purple:
            return "\u25C6";
        case Colors::Red:
            return "\u25B2";
    }
    return "?";
}

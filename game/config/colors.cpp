#include "game/config/colors.h"

std::string ColorName(Colors color) {
    for (const auto& [value, name] : engine::EnumNames<Colors>::Values())
        if (value == color) return name;
    return std::to_string(static_cast<int32_t>(color));
}

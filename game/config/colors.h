// The paint colours of buckets, pickups and gates.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/codec.h"

enum class Colors : int32_t {
    Yellow = 0,
    Blue = 1,
    Purple = 2,
    Red = 3,
};

// The colour's name as data files and trace lines write it ("Yellow").
std::string ColorName(Colors color);
// The shape that goes with a colour on gates and pickups, so that no cue rests on colour alone:
// yellow a star, blue a disc, purple a diamond, red a triangle.
std::string ColorSymbol(Colors color);

ENGINE_ENUM_NAMES(Colors, {{Colors::Yellow, "Yellow"},
                           {Colors::Blue, "Blue"},
                           {Colors::Purple, "Purple"},
                           {Colors::Red, "Red"}});

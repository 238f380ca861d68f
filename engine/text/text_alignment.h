// Where a block of text sits in its box (UI texts) or around its object (world-space texts).
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalAlign { Left, Center, Right };

// The fractions of the box (0 left / bottom, 1 right / top) that the text's own box lines up with.
Vec2 AlignmentFractions(TextAlignment alignment);
HorizontalAlign HorizontalOf(TextAlignment alignment);

}  // namespace engine

#include "engine/data/codec.h"

ENGINE_ENUM_NAMES(engine::TextAlignment, {{engine::TextAlignment::UpperLeft, "UpperLeft"},
                                          {engine::TextAlignment::UpperCenter, "UpperCenter"},
                                          {engine::TextAlignment::UpperRight, "UpperRight"},
                                          {engine::TextAlignment::MiddleLeft, "MiddleLeft"},
                                          {engine::TextAlignment::MiddleCenter, "MiddleCenter"},
                                          {engine::TextAlignment::MiddleRight, "MiddleRight"},
                                          {engine::TextAlignment::LowerLeft, "LowerLeft"},
                                          {engine::TextAlignment::LowerCenter, "LowerCenter"},
                                          {engine::TextAlignment::LowerRight, "LowerRight"}});

/*
 * Reads a TextAlignment value as row * 3 + column, so both functions depend on the order of the
 * enumerators.
 */
#include "engine/text/text_alignment.h"

#include "engine/data/codec.h"

namespace engine {

Vec2 AlignmentFractions(TextAlignment a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

HorizontalAlign HorizontalOf(TextAlignment a) {
    return static_cast<HorizontalAlign>(static_cast<int>(a) % 3);
}

}  // namespace engine

// A UI text: one or more lines in a font, size and colour, aligned inside its rectangle. Lines
// are not wrapped; text wider than the rectangle overflows it.
#pragma once

#include <string>

#include "engine/text/font_library.h"
#include "engine/text/text_alignment.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_OBJECT(Text, Graphic)

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The size the text takes in canvas units (0 x 0 for an empty text).
    Vec2 PreferredSize() const;

    void CollectDraws(DrawList& list) const override;
    void Validate(ValidationReport& report) const override;

    std::string text;
    std::string font = FontLibrary::kDefaultFont;
    // Height of a line in canvas units.
    int fontSize = 36;
    // A black rim round the glyphs, in pixels of the drawn text (0 for none; at most a quarter of
    // the size).
    int outline = 0;
    TextAlignment alignment = TextAlignment::MiddleCenter;

private:
    const TextImage& Image() const;
    float PixelsPerUnit() const;
    mutable TextImage image_;
    mutable std::string imageKey_;
};

}  // namespace engine

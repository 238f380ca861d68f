// Text in the 3D view (a weight over a bucket, a label on the ground). It either turns to face
// the camera or lies in its object's x-y plane, facing -z, so that rotating the object lays it
// on a surface.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/text_alignment.h"

namespace engine {

class TextMesh : public Renderer {
    ENGINE_OBJECT(TextMesh, Renderer)

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void GetWorldBounds(Vec3& center, float& radius) const override;
    void CollectDraws(DrawList& list) const override;
    void Validate(ValidationReport& report) const override;

    std::string text;
    // A font file below the assets folder.
    std::string font = FontLibrary::kDefaultFont;
    // Pixel size the text is drawn at before scaling; larger is sharper.
    int fontSize = 64;
    // A black rim round the glyphs, in pixels of the drawn text (0 for none; at most fontSize / 4).
    int outline = 0;
    // World height of one line.
    float characterSize = 0.5f;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool faceCamera = true;

private:
    const TextImage& Image() const;

    mutable TextImage image_;
    mutable std::string imageKey_;
};

}  // namespace engine

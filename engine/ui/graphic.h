// The drawn parts of the UI: a coloured rectangle with an optional texture (Image), and the base
// they share. A graphic fills its object's RectTransform; objects without one draw nothing.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
    ENGINE_OBJECT(Graphic, Component)

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // A colour multiplied in on top of `color` (buttons use it for their pressed and disabled looks).
    void SetTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }
    // The colour drawn: `color` times the tint.
    Color DrawnColor() const;
    RectTransform* rectTransform() const;

    virtual void CollectDraws(DrawList& list) const = 0;

    Color color = Color::White();
    // Whether it catches presses: drawn over a widget it hides it from presses (see UiInput).
    bool raycastTarget = true;

protected:
    // A draw item covering `area` of this element's local space.
    DrawItem Quad(const struct Rect& area) const;

private:
    Color tint_ = Color::White();
};

class Image : public Graphic {
    ENGINE_OBJECT(Image, Graphic)

    void CollectDraws(DrawList& list) const override;

    // Optional: the rectangle is filled with the colour alone when empty.
    TextureRef texture;
};

// The material UI quads are drawn with: unlit, blended.
const class Material& UiMaterial();

}  // namespace engine

// A surface description shared by renderers: a shader, a colour and named texture properties.
//
// A material file is {"type": "Material", "shader": "Lit", "color": [1, 0, 0],
// "textures": {"_BaseMap": "textures/wood.png"}}. A texture can repeat across the surface
// (`textureScale` copies along u and v) and drift (`textureScroll`, in texture widths per second of
// scaled time), for water, ropes and other running patterns. Every renderer naming the same file shares one
// Material; a renderer's own copy (Renderer::materials) changes only that renderer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind {
    Lit,       // the directional light with soft shading
    Unlit,     // colour and texture only
    Particle,  // unlit, blended, for particles
};

class Material : public Asset {
    ENGINE_OBJECT(Material, Asset)

    // The texture property names every shader offers ("_BaseMap").
    static const std::vector<std::string>& TexturePropertyNames(ShaderKind shader);
    // A material made in code.
    static std::shared_ptr<Material> Create(Color color, ShaderKind shader = ShaderKind::Lit);
    // The white, unlit, blended material shared by sprites and world texts that have none of their own.
    static const Material& UnlitTransparent();

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // True when this material's shader has a texture property of that name.
    bool HasTexture(const std::string& property) const;
    // The texture in a property, or null.
    TextureRef GetTexture(const std::string& property) const;
    // Sets a texture property; false (and nothing set) when the shader has no such property.
    bool SetTexture(const std::string& property, TextureRef texture);
    // Blended (drawn after opaque objects, back to front).
    bool IsTransparent() const { return transparent || shader == ShaderKind::Particle; }

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    std::map<std::string, TextureRef> textures;
    bool transparent = false;
    // Whether the scene's fog covers this material (a sky or a backdrop turns it off).
    bool fog = true;
    // Copies of the texture along u and v; other than 1 (or a scroll) the texture repeats.
    Vec2 textureScale{1, 1};
    // Movement of the texture, in texture widths per second (scaled time).
    Vec2 textureScroll{0, 0};
    // True when the texture is sampled past its edges (repeating).
    bool TextureRepeats() const { return textureScale != Vec2(1, 1) || textureScroll != Vec2(0, 0); }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine

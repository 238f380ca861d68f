// The shader programs of the renderer: lit or unlit surfaces, an optional base texture (scaled
// and moved), a tint per instance, and linear distance fog. GLSL 3.30 core using only what GLES 3.00
// also has. Each combination of those steps is its own program, compiled from one source: under a
// software rasteriser a branch on a uniform still runs both sides for every pixel, so a surface
// pays only for the steps its material uses.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <string>

namespace engine {

// Vertex attribute slots shared by the programs and the mesh buffers.
enum AttributeSlot : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrModel0 = 3,  // four columns: 3, 4, 5, 6
    kAttrTint = 7,
};

// The optional steps of a surface's pixels, combined as bits.
enum ShaderFeature : unsigned {
    kShaderLit = 1,      // the directional light with soft shading
    kShaderTexture = 2,  // the base texture, scaled and moved
    kShaderFog = 4,      // linear distance fog
};
inline constexpr unsigned kShaderVariantCount = 8;

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links the program of `features` (ShaderFeature bits); false with the compiler's
    // message in `error`.
    bool Build(unsigned features, std::string& error);
    bool built() const { return program_ != 0; }
    unsigned features() const { return features_; }
    void Use() const { glUseProgram(program_); }

    // -1 where the program has no such uniform (its step is left out); GL ignores those.
    GLint viewProjection = -1;
    GLint color = -1;
    GLint texture = -1;
    GLint toLight = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint softness = -1;
    GLint uvScale = -1;
    GLint uvOffset = -1;
    GLint fogColor = -1;
    GLint fogStart = -1;
    GLint fogEnd = -1;
    GLint eye = -1;

private:
    GLuint program_ = 0;
    unsigned features_ = 0;
};

}  // namespace engine

// The one shader program of the renderer: lit or unlit surfaces, an optional base texture (scaled
// and moved), a tint per instance, and linear distance fog. GLSL 3.30 core using only what GLES 3.00 also
// has.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <string>

namespace engine {

// Vertex attribute slots shared by the program and the mesh buffers.
enum AttributeSlot : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrModel0 = 3,  // four columns: 3, 4, 5, 6
    kAttrTint = 7,
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's message in `error`.
    bool Build(std::string& error);
    void Use() const { glUseProgram(program_); }

    GLint viewProjection = -1;
    GLint color = -1;
    GLint lit = -1;
    GLint useTexture = -1;
    GLint texture = -1;
    GLint toLight = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint softness = -1;
    GLint uvScale = -1;
    GLint uvOffset = -1;
    GLint fog = -1;
    GLint fogColor = -1;
    GLint fogStart = -1;
    GLint fogEnd = -1;
    GLint eye = -1;

private:
    GLuint program_ = 0;
};

}  // namespace engine

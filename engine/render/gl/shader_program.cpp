/*
 * Holds the GLSL sources and turns them into one linked program. Build compiles both stages, links
 * them and stores each uniform's location in a public field, through which the values are set once
 * Use has made the program current. The vertex stage places each instance with its own matrix and
 * tint; the fragment stage works out the colour.
 */
#include "engine/render/gl/shader_program.h"

#include <vector>

namespace engine {

namespace {
// Below the version line, which differs between desktop GL and GL ES.
const char* kVertexSource = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aModel) * aNormal;
    vUv = aUv;
    vTint = aTint;
    gl_Position = uViewProjection * world;
}
)";

// The order is colour and tint, texture, light, then fog, so light does not change the fog colour;
// alpha is left alone by both. Softness lets light reach past the edge: at 0.5, a facing of 0
// still gives 0.5 / 1.5 = 0.33, and darkness starts at -0.5. uToLight is not normalised here, so
// it must arrive with unit length. Fog from 10 to 30 at distance 15 mixes in 0.25, and the minimum
// span avoids dividing by zero when both ends are equal.
const char* kFragmentSource = R"(precision highp float;
precision highp int;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec3 vWorld;
uniform vec4 uColor;
uniform int uLit;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSoftness;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vTint;
    vec2 uv = vUv * uUvScale + uUvOffset;
    // Images are stored with their top row first.
    if (uUseTexture != 0) base *= texture(uTexture, vec2(uv.x, 1.0 - uv.y));
    if (uLit != 0) {
        float facing = dot(normalize(vNormal), uToLight);
        float wrapped = clamp((facing + uSoftness) / (1.0 + uSoftness), 0.0, 1.0);
        base.rgb *= uAmbient + uLightColor * wrapped;
    }
    if (uFog != 0) {
        float span = max(uFogEnd - uFogStart, 0.0001);
        float amount = clamp((distance(vWorld, uEye) - uFogStart) / span, 0.0, 1.0);
        base.rgb = mix(base.rgb, uFogColor, amount);
    }
    fragColor = base;
}
)";

// Returns 0 on failure, with the shader already deleted; otherwise the caller must delete it.
GLuint Compile(GLenum kind, const char* body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // GL joins the parts in order, and the version line has to come first.
    const char* parts[] = {kGlslVersionLine, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string("shader: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
        error = std::string("shader link: ") + log;
        // The failed program stays in program_ and the destructor deletes it.
        return false;
    }
    // Locations exist only after linking. A uniform the linker dropped gives -1, which glUniform
    // calls ignore.
    viewProjection = glGetUniformLocation(program_, "uViewProjection");
    color = glGetUniformLocation(program_, "uColor");
    lit = glGetUniformLocation(program_, "uLit");
    useTexture = glGetUniformLocation(program_, "uUseTexture");
    texture = glGetUniformLocation(program_, "uTexture");
    toLight = glGetUniformLocation(program_, "uToLight");
    lightColor = glGetUniformLocation(program_, "uLightColor");
    ambient = glGetUniformLocation(program_, "uAmbient");
    softness = glGetUniformLocation(program_, "uSoftness");
    uvScale = glGetUniformLocation(program_, "uUvScale");
    uvOffset = glGetUniformLocation(program_, "uUvOffset");
    fog = glGetUniformLocation(program_, "uFog");
    fogColor = glGetUniformLocation(program_, "uFogColor");
    fogStart = glGetUniformLocation(program_, "uFogStart");
    fogEnd = glGetUniformLocation(program_, "uFogEnd");
    eye = glGetUniformLocation(program_, "uEye");
    return true;
}

}  // namespace engine

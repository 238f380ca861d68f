/*
 * Builds one GL program per combination of feature bits from a single vertex and a single fragment
 * source. The bits become #define lines placed between the version line and the shared body, so
 * steps left out are never compiled in. Build compiles both stages, links them and then looks up
 * the uniform locations, which the caller uses to set values while the program is in use.
 */
#include "engine/render/gl/shader_program.h"

#include <string>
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
#if LIT
out vec3 vNormal;
#endif
#if USE_TEXTURE
out vec2 vUv;
#endif
out vec4 vTint;
#if FOG
out vec3 vWorld;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#if FOG
    vWorld = world.xyz;
#endif
#if LIT
    vNormal = mat3(aModel) * aNormal;
#endif
#if USE_TEXTURE
    vUv = aUv;
#endif
    vTint = aTint;
    gl_Position = uViewProjection * world;
}
)";

// Soft shading shifts and rescales the cosine: with softness 0.5, a surface facing the light gets
// 1, one edge-on gets 0.5 / 1.5 = 0.33, and light reaches zero at a cosine of -0.5. Fog grows
// linearly with distance from the eye: start 10, end 30 and distance 20 mix in half the fog
// colour. The minimum span avoids a division by zero when start and end are equal.
const char* kFragmentSource = R"(precision highp float;
precision highp int;
#if LIT
in vec3 vNormal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSoftness;
#endif
#if USE_TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
#endif
in vec4 vTint;
#if FOG
in vec3 vWorld;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uEye;
#endif
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vTint;
#if USE_TEXTURE
    vec2 uv = vUv * uUvScale + uUvOffset;
    // Images are stored with their top row first.
    base *= texture(uTexture, vec2(uv.x, 1.0 - uv.y));
#endif
#if LIT
    float facing = dot(normalize(vNormal), uToLight);
    float wrapped = clamp((facing + uSoftness) / (1.0 + uSoftness), 0.0, 1.0);
    base.rgb *= uAmbient + uLightColor * wrapped;
#endif
#if FOG
    float span = max(uFogEnd - uFogStart, 0.0001);
    float amount = clamp((distance(vWorld, uEye) - uFogStart) / span, 0.0, 1.0);
    base.rgb = mix(base.rgb, uFogColor, amount);
#endif
    fragColor = base;
}
)";

// The lines after the version line that choose the program's steps.
std::string FeatureLines(unsigned features) {
    // Every name is defined, as 1 or 0, so each #if has a value to test. Features 5 (lit and fog)
    // give LIT 1, USE_TEXTURE 0, FOG 1.
    auto line = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    return line("LIT", features & kShaderLit) + line("USE_TEXTURE", features & kShaderTexture) +
           line("FOG", features & kShaderFog);
}

// Returns the shader, which the caller must delete, or 0 with the compiler's log in `error`.
GLuint Compile(GLenum kind, const std::string& defines, const char* body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // GL joins the three strings in this order; the version line has to come before the defines.
    // Null lengths mean that each string ends at its zero byte.
    const char* parts[] = {kGlslVersionLine, defines.c_str(), body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so that an empty log still reads as an empty string.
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

bool ShaderProgram::Build(unsigned features, std::string& error) {
    const std::string defines = FeatureLines(features);
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, kVertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, kFragmentSource, error);
    if (!fs) {
        // Nothing else holds the vertex shader yet, so it is freed here.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them together with the program,
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program_);
        // Back to 0, so that built() stays false and the destructor does not delete the name
        // again.
        program_ = 0;
        return false;
    }
    features_ = features;
    // Locations exist only once the program is linked. A uniform that this variant leaves out
    // gives -1.
    viewProjection = glGetUniformLocation(program_, "uViewProjection");
    color = glGetUniformLocation(program_, "uColor");
    texture = glGetUniformLocation(program_, "uTexture");
    toLight = glGetUniformLocation(program_, "uToLight");
    lightColor = glGetUniformLocation(program_, "uLightColor");
    ambient = glGetUniformLocation(program_, "uAmbient");
    softness = glGetUniformLocation(program_, "uSoftness");
    uvScale = glGetUniformLocation(program_, "uUvScale");
    uvOffset = glGetUniformLocation(program_, "uUvOffset");
    fogColor = glGetUniformLocation(program_, "uFogColor");
    fogStart = glGetUniformLocation(program_, "uFogStart");
    fogEnd = glGetUniformLocation(program_, "uFogEnd");
    eye = glGetUniformLocation(program_, "uEye");
    return true;
}

}  // namespace engine

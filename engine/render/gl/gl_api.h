// The OpenGL entry points: desktop OpenGL 3.3 core through the epoxy loader, or OpenGL ES 3.0
// (WebGL 2) in the browser. The renderer uses only what both offer.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The first line of every shader: the same GLSL below it compiles as 3.30 core and as ES 3.00.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersionLine = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersionLine = "#version 330 core\n";
#endif

}  // namespace engine

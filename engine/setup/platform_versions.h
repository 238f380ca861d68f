// The versions of the libraries the platform layer runs on, for the head of the log.
#pragma once

#include <string>

namespace engine {

// "SDL 2.26.5 (built with 2.26.5)".
std::string SdlVersion();
// "Bullet 3.24".
std::string BulletVersion();
// "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe ..."; call only with a current GL context.
std::string GlVersion();

}  // namespace engine

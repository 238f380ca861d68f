// The versions of the libraries the platform layer runs on, for the head of the log.
#pragma once

#include <string>

namespace engine {

// "Bullet 3.24".
std::string BulletVersion();

// The next two are defined on the window-system side (display_services.cpp); code outside it asks
// through Display().
// "SDL 2.26.5 (built with 2.26.5)".
std::string SdlVersion();
// "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe ..."; call only with a current GL context.
std::string GlVersion();

}  // namespace engine

// Installing the GL renderer in a World whose GL context is current.
#pragma once

#include <string>

namespace engine {

class World;
class GlRenderer;

// Adds a GlRenderer (offscreen: into its own framebuffer) and turns drawing on. Null, with the
// reason in `error`, when the renderer cannot be built; the World is then left without one.
GlRenderer* InstallRenderer(World& world, bool offscreen, std::string& error);

}  // namespace engine

#include "engine/render/gl/install_renderer.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

GlRenderer* InstallRenderer(World& world, bool offscreen, std::string& error) {
    if (GlRenderer* existing = world.Get<GlRenderer>()) return existing;
    // Built and checked before it joins the World, so that a failure leaves nothing behind.
    auto probe = std::make_unique<GlRenderer>(world, offscreen);
    if (!probe->Initialize(error)) return nullptr;
    probe.reset();
    GlRenderer& renderer = world.AddSubsystem<GlRenderer>(world, offscreen);
    if (!renderer.Initialize(error)) return nullptr;
    world.SetDrawing(true);
    return &renderer;
}

}  // namespace engine

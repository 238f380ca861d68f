// Draws the frame with OpenGL: every camera in depth order (culled to its view, opaque objects
// front to back in instanced batches, then blended ones back to front), then the UI canvases
// over the 3D view. Installed only where a GL context exists: the window and screenshots.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gpu_resources.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/projection.h"

namespace engine {

class World;
class Graphics;

class GlRenderer : public Subsystem {
public:
    // With `offscreen`, frames go to a framebuffer of the screen size (read back with ReadPixels);
    // otherwise to the current context's window. A GL context must be current.
    GlRenderer(World& world, bool offscreen);
    ~GlRenderer() override;

    // Builds the shader and buffers; false with the reason in `error` (nothing is drawn then).
    bool Initialize(std::string& error);

    void Draw() override;

    // Copies of one mesh with one material in one instanced call (the default), or one call each.
    void SetInstancing(bool on) { instancing_ = on; }

    // The last drawn frame: RGBA, rows from the top, the screen's size.
    std::vector<uint8_t> ReadPixels(int& width, int& height);

    struct Stats {
        int drawCalls = 0;
        int itemsDrawn = 0;
        int renderersCulled = 0;
    };
    const Stats& lastFrame() const { return stats_; }

private:
    struct Light {
        Vec3 toLight{0.3f, 0.8f, -0.5f};
        Vec3 color{1, 1, 1};
        Vec3 ambient{0.35f, 0.37f, 0.42f};
        float softness = 0.5f;
    };
    void EnsureTarget(int width, int height);
    void DrawCamera(const class Camera& camera, const Light& light);
    void DrawUi(int width, int height);
    // Draws `items[begin, end)`, which share mesh, sub-mesh, material, texture and sidedness.
    void DrawRun(const std::vector<const DrawItem*>& items, size_t begin, size_t end);
    void ApplyMaterial(const DrawItem& item);
    Light CurrentLight() const;
    // Sets the fog of a camera's pass from the first enabled Fog (off without one); the UI pass
    // turns it off.
    void SetFogPass(bool allowed, const Vec3& eye);

    World& world_;
    bool offscreen_;
    bool ready_ = false;
    bool instancing_ = true;
    ShaderProgram program_;
    std::unique_ptr<GpuResources> resources_;
    GLuint instanceBuffer_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    Stats stats_;
    std::vector<float> instanceData_;
    Projection currentProjection_;
    bool fogPass_ = false;
};

}  // namespace engine

// Draws the frame with OpenGL: every camera in depth order (culled to its view, opaque objects
// front to back in instanced batches, then blended ones back to front), then the UI canvases
// over the 3D view. Installed only where a GL context exists: the window and screenshots.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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
        int trianglesDrawn = 0;  // before culling of back faces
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
    // False when the item's program cannot be built (nothing is drawn then).
    bool ApplyMaterial(const DrawItem& item);
    Light CurrentLight() const;
    // The first material of this camera's pass that gives the same pixels as `material`, so that
    // renderers with their own unchanged copies of one material still share a batch.
    const Material* FirstAlike(const Material& material);
    // Starts a pass (a camera's or the UI's): its matrix, and the fog of the first enabled Fog
    // where `fogAllowed` (off without one). Programs take the pass's values when first used in it.
    void BeginPass(const Mat4& viewProjection, bool fogAllowed, const Vec3& eye);
    // The program of `features`, built on first use, in use and up to date with the pass; null
    // when it cannot be built.
    const ShaderProgram* UseProgram(unsigned features);

    World& world_;
    bool offscreen_;
    bool ready_ = false;
    bool instancing_ = true;
    ShaderProgram programs_[kShaderVariantCount];
    bool programFailed_[kShaderVariantCount] = {};
    // The pass each program last took its shared values from.
    unsigned programPass_[kShaderVariantCount] = {};
    const ShaderProgram* currentProgram_ = nullptr;
    struct Pass {
        Mat4 viewProjection{1};
        Light light;
        bool fog = false;
        Vec3 fogColor{0};
        float fogStart = 0;
        float fogEnd = 0;
        Vec3 eye{0};
    };
    Pass pass_;
    unsigned passNumber_ = 0;
    std::unique_ptr<GpuResources> resources_;
    GLuint instanceBuffer_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    Stats stats_;
    std::vector<float> instanceData_;
    // This pass's materials, each with the first alike one (itself when it came first).
    std::vector<std::pair<const Material*, const Material*>> alikeMaterials_;
    Projection currentProjection_;
};

}  // namespace engine

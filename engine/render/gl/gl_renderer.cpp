/*
 * Draws a world with OpenGL: each frame, every camera in depth order, then the canvases on top.
 * Renderers and particle systems fill a draw list, which is culled, sorted and cut into runs of
 * items that share mesh, sub-mesh, material, texture and sidedness; each run becomes one instanced
 * call, or one call per item when instancing is off. BeginPass only records the camera, fog and
 * eye, and UseProgram uploads them the first time a program is used in that pass. Initialize must
 * succeed before Draw does anything, and ReadPixels returns what was last drawn into the target.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/fog.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Fills in the material's texture where the item has none of its own, once per frame, so that
// sorting and batching compare pointers only.
void ResolveTexture(DrawItem& item) {
    // An item with neither its own texture nor a material texture stays null, and ApplyMaterial
    // then picks a program without the texture step.
    if (!item.texture && item.material) item.texture = item.material->GetTexture("_BaseMap").get();
}

// Whether two materials give the same pixels: what ApplyMaterial sends, and blending. The texture
// is the item's, compared on its own.
bool DrawAlike(const Material& a, const Material& b) {
    // Colours and texture transforms are compared exactly, so materials that differ by the
    // smallest amount stay in separate batches.
    return a.shader == b.shader && a.color == b.color && a.fog == b.fog && a.textureScale == b.textureScale &&
           a.textureScroll == b.textureScroll && a.IsTransparent() == b.IsTransparent();
}

// Pointer comparison is enough for camera passes because FirstAlike has already replaced
// equal-looking materials with one representative. Tint and model are left out since they travel
// per instance.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && a.texture == b.texture &&
           a.twoSided == b.twoSided;
}
}  // namespace

GlRenderer::GlRenderer(World& world, bool offscreen) : world_(world), offscreen_(offscreen) {}

// The GL context must still be current here, as names are freed with GL calls. Handles that are
// still zero are skipped, which covers a renderer that was never initialized or never drew
// offscreen.
GlRenderer::~GlRenderer() {
    resources_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

bool GlRenderer::Initialize(std::string& error) {
    // The program with every step: what the others leave out compiles in it too.
    constexpr unsigned kAll = kShaderLit | kShaderTexture | kShaderFog;
    // The feature bits are themselves the index into programs_. Only this variant is built up
    // front; UseProgram builds the others on first need. A failure returns before ready_ is set,
    // so Draw keeps returning early.
    if (!programs_[kAll].Build(kAll, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GpuResources>(world_.assets());
    ready_ = true;
    return true;
}

// Binds the framebuffer for this frame and records its size for ReadPixels. On screen that is the
// default framebuffer; offscreen, the storage is allocated again only when the size changes.
void GlRenderer::EnsureTarget(int width, int height) {
    if (!offscreen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        targetWidth_ = width;
        targetHeight_ = height;
        return;
    }
    if (framebuffer_ && width == targetWidth_ && height == targetHeight_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return;
    }
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    // Reached on the first offscreen frame and after a resize. The names are kept and only their
    // storage is replaced, so a resize does not create new GL objects.
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    targetWidth_ = width;
    targetHeight_ = height;
}

// Takes the first light of the list, or the defaults of Light when there is none. Intensity scales
// the light colour but not the ambient part: a channel of 0.8 at intensity 1.5 becomes 1.2, with
// no clamp here.
GlRenderer::Light GlRenderer::CurrentLight() const {
    Light light;
    light.toLight = glm::normalize(light.toLight);
    const Graphics* g = world_.Get<Graphics>();
    if (g && !g->lights().empty()) {
        const DirectionalLight& l = *g->lights().front();
        // The shader wants the direction towards the light, the opposite of the way the light
        // shines.
        light.toLight = -glm::normalize(l.direction());
        light.color = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
        light.ambient = Vec3(l.ambientColor.r, l.ambientColor.g, l.ambientColor.b);
        light.softness = std::clamp(l.softness, 0.0f, 1.0f);
    }
    return light;
}

void GlRenderer::Draw() {
    Graphics* g = world_.Get<Graphics>();
    if (!ready_ || !g) return;
    stats_ = {};
    resources_->SetFrame(world_.time().frameCount);
    const int width = g->screenWidth(), height = g->screenHeight();
    EnsureTarget(width, height);

    // Clears the whole target to black first, so areas that no camera's rectangle covers do not
    // keep old pixels. The scissor test and depth mask both limit glClear, so they are reset
    // before it.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Forgets the cached program, so the first draw of the frame binds its program again even if
    // other GL code has changed the binding since.
    currentProgram_ = nullptr;
    pass_.light = CurrentLight();
    const Light& light = pass_.light;

    // Sorts a copy, leaving the order held by Graphics alone. The stable sort keeps cameras of
    // equal depth in their listed order.
    std::vector<Camera*> cameras = g->cameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) DrawCamera(*camera, light);
    DrawUi(width, height);
    // Unbinds the vertex array so that later buffer bindings elsewhere cannot alter the last
    // mesh's state.
    glBindVertexArray(0);
    resources_->Collect(world_.time().frameCount);
}

void GlRenderer::DrawCamera(const Camera& camera, const Light&) {
    Graphics& g = *world_.Get<Graphics>();
    currentProjection_ = camera.GetProjection();
    const Vec4 r = currentProjection_.pixelRect;
    // A rectangle narrower or lower than one pixel draws nothing, not even its clear.
    if (r.z < 1 || r.w < 1) return;
    const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const GLsizei w = static_cast<GLsizei>(r.z + 0.5f), h = static_cast<GLsizei>(r.w + 0.5f);
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor box is what keeps this camera's clear inside
    // its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClear::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const Mat4 viewProjection = currentProjection_.ProjectionMatrix() * currentProjection_.ViewMatrix();
    BeginPass(viewProjection, true, currentProjection_.position);
    const Frustum frustum(viewProjection);

    DrawList list;
    for (Renderer* renderer : g.renderers()) {
        Vec3 center;
        float radius = 0;
        renderer->GetWorldBounds(center, radius);
        // A radius of zero means no usable bounds, so such a renderer is collected without a
        // frustum test.
        if (radius > 0 && !frustum.Intersects(center, radius)) {
            ++stats_.renderersCulled;
            continue;
        }
        renderer->CollectDraws(list);
    }
    for (ParticleSystem* particles : g.particleSystems()) particles->CollectDraws(list);

    // Billboards take the camera's axes now that the camera is known.
    const Mat4 cameraAxes = glm::mat4_cast(glm::normalize(currentProjection_.rotation));
    const Vec3 eye = currentProjection_.position;
    const Vec3 forward = glm::normalize(currentProjection_.rotation) * kForward;
    std::vector<const DrawItem*> opaque, blended;
    // Representatives hold for this camera pass only, since a material's values may change between
    // frames.
    alikeMaterials_.clear();
    for (DrawItem& item : list.items) {
        if (!item.mesh || !item.material) continue;
        // Read right to left: the shape is laid out in camera axes, turned to face the camera,
        // then moved to its world position.
        if (item.billboard) item.model = glm::translate(Mat4(1), item.sortPosition) * cameraAxes * item.model;
        ResolveTexture(item);
        item.material = FirstAlike(*item.material);
        // This is the distance along the view direction, not the straight-line distance: an item 4
        // ahead and 3 to the side has depth 4, not 5. The pointers stored next stay valid because
        // list.items no longer grows.
        item.depth = glm::dot(item.sortPosition - eye, forward);
        (item.transparent ? blended : opaque).push_back(&item);
    }
    auto depthOf = [](const DrawItem* item) { return item->depth; };

    // Opaque: batches ordered by their nearest copy, each batch front to back, so that hidden
    // pixels fail the depth test early (fill is what costs under software GL).
    std::stable_sort(opaque.begin(), opaque.end(), [&](const DrawItem* a, const DrawItem* b) {
        // The first five keys are those of SameBatch, so equal items end up adjacent. Pointer
        // order has no meaning beyond grouping; depth comes last and orders the copies inside a
        // batch.
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->material != b->material) return a->material < b->material;
        if (a->subMesh != b->subMesh) return a->subMesh < b->subMesh;
        if (a->texture != b->texture) return a->texture < b->texture;
        if (a->twoSided != b->twoSided) return a->twoSided < b->twoSided;
        return depthOf(a) < depthOf(b);
    });
    struct Run {
        size_t begin, end;
        float nearest;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        while (j < opaque.size() && SameBatch(*opaque[i], *opaque[j])) ++j;
        // Since depth is the last sort key, the first item of a run is its nearest. Runs starting
        // at depths 8 and 3 are therefore drawn as 3, then 8.
        runs.push_back({i, j, depthOf(opaque[i])});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.nearest < b.nearest; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const Run& run : runs) DrawRun(opaque, run.begin, run.end);

    // Blended: back to front within each sorting order; neighbours that share everything are
    // still drawn in one call.
    std::stable_sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return depthOf(a) > depthOf(b);
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still tested against opaque depth but write none, so one does not cut out
    // another drawn after it.
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < blended.size();) {
        // Only neighbours merge, because moving an item would break the back to front order: a
        // sequence A, B, A takes three runs.
        size_t j = i + 1;
        while (j < blended.size() && SameBatch(*blended[i], *blended[j])) ++j;
        DrawRun(blended, i, j);
        i = j;
    }
    // Depth writes must be back on before the next camera, or its depth clear would have no
    // effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws canvases by sortingOrder over the finished camera images. Items keep the order their
// canvas collected them in, so later ones land on top; there is no depth test, and runs do not
// cross canvases.
void GlRenderer::DrawUi(int width, int height) {
    Graphics& g = *world_.Get<Graphics>();
    std::vector<Canvas*> canvases = g.canvases();
    if (canvases.empty()) return;
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    glViewport(0, 0, width, height);
    // One unit is one pixel with the origin at the bottom left, matching the screen coordinates of
    // Camera.
    const Mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f);
    BeginPass(pixels, false, Vec3(0));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : canvases) {
        DrawList list;
        canvas->CollectDraws(list);
        std::vector<const DrawItem*> items;
        for (DrawItem& item : list.items)
            if (item.mesh && item.material) {
                ResolveTexture(item);
                items.push_back(&item);
            }
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && SameBatch(*items[i], *items[j])) ++j;
            DrawRun(items, i, j);
            i = j;
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Maps a material to the first one seen this pass that gives the same pixels, so that batches can
// form across separate but equal materials.
const Material* GlRenderer::FirstAlike(const Material& material) {
    for (const auto& [seen, first] : alikeMaterials_)
        if (seen == &material) return first;
    const Material* first = &material;
    // Entries whose two pointers match are the representatives, and only those are compared. After
    // A, B (like A) and C, the list holds (A,A), (B,A), (C,C), so a new D is checked against A and
    // C alone.
    for (const auto& [seen, alike] : alikeMaterials_)
        if (alike == seen && DrawAlike(*seen, material)) {
            first = seen;
            break;
        }
    alikeMaterials_.emplace_back(&material, first);
    return first;
}

void GlRenderer::BeginPass(const Mat4& viewProjection, bool fogAllowed, const Vec3& eye) {
    const Graphics* g = world_.Get<Graphics>();
    // The UI pass disallows fog. Without fog the old fog values stay in pass_, but ApplyMaterial
    // then never selects a program that reads them.
    const Fog* fog = fogAllowed && g && !g->fogs().empty() ? g->fogs().front() : nullptr;
    pass_.viewProjection = viewProjection;
    pass_.fog = fog != nullptr;
    if (fog) {
        pass_.fogColor = Vec3(fog->color.r, fog->color.g, fog->color.b);
        pass_.fogStart = fog->startDistance;
        pass_.fogEnd = fog->endDistance;
    }
    pass_.eye = eye;
    // A new number marks the uniforms of every program as out of date without touching GL.
    ++passNumber_;
}

// Returns the program for these feature bits, bound and holding this pass's uniforms, or null if
// it cannot be built.
const ShaderProgram* GlRenderer::UseProgram(unsigned features) {
    ShaderProgram& program = programs_[features];
    if (!program.built()) {
        if (programFailed_[features]) return nullptr;
        std::string error;
        if (!program.Build(features, error)) {
            // Remembers the failure, so a broken variant is reported once rather than compiled
            // again on every draw.
            programFailed_[features] = true;
            log::Warning("renderer: " + error);
            return nullptr;
        }
        // Forces the upload below, since a new program has no pass values yet: in pass 7 it is
        // marked 6, which does not match.
        programPass_[features] = passNumber_ - 1;
    }
    if (currentProgram_ != &program) {
        program.Use();
        currentProgram_ = &program;
    }
    // Uniform values belong to the program object and survive switching away, so one upload per
    // pass is enough. The program must already be in use, as glUniform calls act on the current
    // one.
    if (programPass_[features] == passNumber_) return &program;
    programPass_[features] = passNumber_;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(pass_.viewProjection));
    if (features & kShaderTexture) glUniform1i(program.texture, 0);
    if (features & kShaderLit) {
        glUniform3fv(program.toLight, 1, glm::value_ptr(pass_.light.toLight));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(pass_.light.color));
        glUniform3fv(program.ambient, 1, glm::value_ptr(pass_.light.ambient));
        glUniform1f(program.softness, pass_.light.softness);
    }
    if (features & kShaderFog) {
        glUniform3fv(program.fogColor, 1, glm::value_ptr(pass_.fogColor));
        glUniform1f(program.fogStart, pass_.fogStart);
        glUniform1f(program.fogEnd, pass_.fogEnd);
        glUniform3fv(program.eye, 1, glm::value_ptr(pass_.eye));
    }
    return &program;
}

bool GlRenderer::ApplyMaterial(const DrawItem& item) {
    const Material& m = *item.material;
    const Texture* texture = item.texture;
    const unsigned features = (m.shader == ShaderKind::Lit ? kShaderLit : 0u) |
                              (texture ? kShaderTexture : 0u) | (pass_.fog && m.fog ? kShaderFog : 0u);
    const ShaderProgram* program = UseProgram(features);
    if (!program) return false;
    glUniform4f(program->color, m.color.r, m.color.g, m.color.b, m.color.a);
    if (texture) {
        // Scrolls wrap at whole texture widths, so a long run keeps its precision.
        const double seconds = world_.time().time;
        // The remainder is taken in double before narrowing to float: a scroll of 0.25 per second
        // after 10 seconds is 2.5, which becomes 0.5.
        const Vec2 offset(static_cast<float>(std::fmod(m.textureScroll.x * seconds, 1.0)),
                          static_cast<float>(std::fmod(m.textureScroll.y * seconds, 1.0)));
        glUniform2f(program->uvScale, m.textureScale.x, m.textureScale.y);
        glUniform2f(program->uvOffset, offset.x, offset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_->TextureOf(*texture));
        // Wrapping is the texture's state: set on each use, as materials sharing it may differ.
        const GLint wrap = m.TextureRepeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    if (item.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    return true;
}

// Draws items [begin, end), which must all match under SameBatch: mesh, material and sidedness are
// read from the first one only.
void GlRenderer::DrawRun(const std::vector<const DrawItem*>& items, size_t begin, size_t end) {
    const DrawItem& first = *items[begin];
    const Mesh& mesh = *first.mesh;
    if (mesh.indices.empty()) return;
    // A mesh without sub-meshes is drawn whole. An index past the existing sub-meshes draws
    // nothing.
    SubMesh sub{0, static_cast<uint32_t>(mesh.indices.size())};
    if (!mesh.subMeshes.empty()) {
        if (first.subMesh >= mesh.subMeshes.size()) return;
        sub = mesh.subMeshes[first.subMesh];
    }
    if (sub.indexCount == 0) return;
    if (!ApplyMaterial(first)) return;
    const GpuMesh& gpu = resources_->Mesh(mesh, instanceBuffer_);
    glBindVertexArray(gpu.vao);
    // The array buffer binding is not part of the vertex array, so it is set here for the
    // glBufferData calls below.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // With an index buffer bound, GL takes this pointer as a byte offset: first index 36 gives
    // 144.
    const void* offset =
        reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t));
    // Each instance takes 20 floats: the model matrix in column order, then the tint. The sizes
    // used below must match this layout.
    auto pack = [](const DrawItem& item, float* out) {
        std::memcpy(out, glm::value_ptr(item.model), 16 * sizeof(float));
        out[16] = item.tint.r;
        out[17] = item.tint.g;
        out[18] = item.tint.b;
        out[19] = item.tint.a;
    };
    const size_t count = end - begin;
    stats_.itemsDrawn += static_cast<int>(count);
    stats_.trianglesDrawn += static_cast<int>(count * (sub.indexCount / 3));
    if (instancing_) {
        instanceData_.resize(count * 20);
        for (size_t i = 0; i < count; ++i) pack(*items[begin + i], instanceData_.data() + i * 20);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset,
                                static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        return;
    }
    // Without instancing the same shader inputs are fed one item at a time, as instanced draws of
    // a single copy.
    float one[20];
    for (size_t i = 0; i < count; ++i) {
        pack(*items[begin + i], one);
        glBufferData(GL_ARRAY_BUFFER, sizeof(one), one, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset,
                                1);
        ++stats_.drawCalls;
    }
}

// Returns tightly packed RGBA rows, top row first, at the size of the last target; an empty size
// gives an empty result.
std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = targetWidth_;
    height = targetHeight_;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first; images keep the top row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

}  // namespace engine

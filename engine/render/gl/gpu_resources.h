// GPU copies of meshes and textures, made on first use and dropped when unused for a while.
// A texture whose file cannot be read is reported once by path and drawn magenta.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class AssetLibrary;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
};

class GpuResources {
public:
    explicit GpuResources(AssetLibrary& assets) : assets_(assets) {}
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The vertex array of a mesh; its per-instance attributes read from `instanceBuffer`.
    const GpuMesh& Mesh(const engine::Mesh& mesh, GLuint instanceBuffer);
    GLuint TextureOf(const Texture& texture);
    // Forgets what has not been used for `frames` frames.
    void Collect(int64_t frame, int64_t frames = 120);
    void SetFrame(int64_t frame) { frame_ = frame; }

private:
    struct GpuTexture {
        GLuint name = 0;
        int64_t lastUsed = 0;
    };
    GLuint Upload(int width, int height, const uint8_t* rgba);
    GLuint Magenta();

    AssetLibrary& assets_;
    int64_t frame_ = 0;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<std::string, GLuint> files_;
    std::set<std::string> warned_;
    GLuint magenta_ = 0;
};

}  // namespace engine

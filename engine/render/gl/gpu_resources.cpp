/*
 * Turns engine meshes and textures into GL objects and hands back cached ones while they still
 * fit. Mesh keys its cache by the mesh's address and uploads again when the version number
 * changes; TextureOf keeps one cache by file path and another by texture id. Both stamp mesh and
 * id entries with the frame given to SetFrame, and Collect compares those stamps with the frame it
 * is passed, so the two must count alike. GL calls run throughout, the destructor included, so the
 * context must be current.
 */
#include "engine/render/gl/gpu_resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_library.h"
#include "engine/render/gl/shader_program.h"

namespace engine {

GpuResources::~GpuResources() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    // Several unreadable paths can hold the same magenta name, so it is skipped here and deleted
    // once below.
    for (auto& [path, name] : files_)
        if (name != magenta_) glDeleteTextures(1, &name);
    if (magenta_) glDeleteTextures(1, &magenta_);
}

// The stamp is set before the early return, so a cache hit also keeps the entry alive.
// `instanceBuffer` is recorded in the vertex array only during an upload; a hit ignores the
// argument. The returned reference lasts until Collect erases the entry.
const GpuMesh& GpuResources::Mesh(const engine::Mesh& mesh, GLuint instanceBuffer) {
    GpuMesh& gpu = meshes_[&mesh];
    gpu.lastUsed = frame_;
    if (gpu.vao && gpu.version == mesh.version) return gpu;
    // A changed mesh keeps its GL names and only gets new contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.version = mesh.version;
    // Must come first: the attribute layouts and the index buffer binding below are stored in
    // whichever vertex array is bound.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Per-instance model matrix (four columns) and tint, 20 floats each.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // That is 80 bytes per instance: column 2 starts at 2 * 4 * 4 = 32 bytes, and the tint follows
    // the matrix at 64.
    const GLsizei stride = 20 * sizeof(float);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kAttrModel0 + column);
        glVertexAttribPointer(kAttrModel0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(column * 4 * sizeof(float))));
        // Moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(kAttrModel0 + column, 1);
    }
    glEnableVertexAttribArray(kAttrTint);
    glVertexAttribPointer(kAttrTint, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(16 * sizeof(float)));
    glVertexAttribDivisor(kAttrTint, 1);
    // Unbound so that later index buffer bindings cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return gpu;
}

// Expects width * height * 4 bytes with no gaps between rows, and leaves the new texture bound.
// The caller owns the name.
GLuint GpuResources::Upload(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Mipmaps keep far texts and textures from shimmering into jagged pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates outside 0 to 1 repeat the edge pixel, and filtering does not mix in the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GLuint GpuResources::Magenta() {
    if (!magenta_) {
        const uint8_t pixel[4] = {255, 0, 255, 255};
        magenta_ = Upload(1, 1, pixel);
    }
    return magenta_;
}

// A path takes precedence over pixels held in memory. Pixel textures are uploaded once per id, so
// changed pixels under the same id are not sent again while the entry lives.
GLuint GpuResources::TextureOf(const Texture& texture) {
    if (!texture.path().empty()) {
        auto found = files_.find(texture.path());
        if (found != files_.end()) return found->second;
        GLuint name = 0;
        std::string problem;
        try {
            std::string file = assets_.Resolve(texture.path()).string();
            SDL_Surface* loaded = IMG_Load(file.c_str());
            if (!loaded) {
                problem = IMG_GetError();
            } else {
                // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what
                // Upload passes to GL.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
                if (rgba) {
                    // SDL may pad its rows, so they are copied one by one: an image 3 pixels wide
                    // gives 12 bytes per row even if the pitch is 16.
                    std::vector<uint8_t> rows(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) *
                                              4);
                    SDL_LockSurface(rgba);
                    for (int y = 0; y < rgba->h; ++y)
                        SDL_memcpy(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                                   static_cast<const uint8_t*>(rgba->pixels) +
                                       static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                                   static_cast<size_t>(rgba->w) * 4);
                    SDL_UnlockSurface(rgba);
                    name = Upload(rgba->w, rgba->h, rows.data());
                    SDL_FreeSurface(rgba);
                } else {
                    problem = SDL_GetError();
                }
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
        // Zero is never a texture name in GL, so it marks every failure above, thrown or returned.
        if (!name) {
            if (warned_.insert(texture.path()).second)
                log::Warning("missing texture '" + texture.path() + "' (" + problem +
                             "); drawing magenta instead");
            name = Magenta();
        }
        // Failures are cached too, so a file that appears later stays magenta and is not tried
        // again.
        files_[texture.path()] = name;
        return name;
    }
    if (texture.width() <= 0) return Magenta();
    GpuTexture& gpu = textures_[texture.id()];
    gpu.lastUsed = frame_;
    if (!gpu.name) gpu.name = Upload(texture.width(), texture.height(), texture.pixels().data());
    return gpu.name;
}

// With 120 frames, an entry last used in frame 10 survives frame 130 and goes in 131. Textures
// from files carry no stamp and stay until the destructor.
void GpuResources::Collect(int64_t frame, int64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > frames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > frames) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

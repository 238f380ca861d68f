// An image for materials, sprites and UI images: a PNG below the assets folder, read when it is
// first drawn, or RGBA pixels made in code. Data files name textures by path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/codec.h"

namespace engine {

class Texture {
public:
    // A texture read from `path` (below the assets folder) the first time it is drawn.
    static std::shared_ptr<Texture> FromFile(std::string path);
    // A texture of `width` x `height` pixels, four bytes each, rows from the top.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

    // The asset path, or empty for a texture made in code.
    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Unique for the run, so caches never mistake a new texture for a freed one.
    uint64_t id() const { return id_; }

    Texture();

private:
    uint64_t id_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

using TextureRef = std::shared_ptr<Texture>;

// A texture setting: its path, or null for none.
template <>
struct Codec<std::shared_ptr<Texture>> {
    static void Read(const Json& j, std::shared_ptr<Texture>& v, ReadContext&);
    static Json Write(const std::shared_ptr<Texture>& v, WriteContext&);
    static std::string Kind() { return "path of a PNG texture"; }
};

}  // namespace engine

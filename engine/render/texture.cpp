/*
 * Makes shared texture handles that hold either a path or checked pixels, and converts them to and
 * from JSON path strings.
 */
#include "engine/render/texture.h"

#include <atomic>

namespace engine {

Texture::Texture() {
    static std::atomic<uint64_t> counter{0};
    id_ = ++counter;
}

std::shared_ptr<Texture> Texture::FromFile(std::string path) {
    auto t = std::make_shared<Texture>();
    t->path_ = std::move(path);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    // Widening to size_t before multiplying avoids int overflow. When the size doesn't match, the
    // texture returned is not null but has zero size and no pixels.
    if (width > 0 && height > 0 &&
        rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        t->width_ = width;
        t->height_ = height;
        t->pixels_ = std::move(rgba);
    }
    return t;
}

void Codec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& v, ReadContext&) {
    v.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ThrowWrongKind("a texture path", j);
    if (j.get<std::string>().empty()) return;
    v = Texture::FromFile(j.get<std::string>());
}

Json Codec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, WriteContext&) {
    // Without a path there is nothing to name, so the texture is written as null.
    if (!v || v->path().empty()) return nullptr;
    return v->path();
}

}  // namespace engine

/*
 * Checks the pixel buffer, wraps it in an SDL surface and saves that with SDL_image, turning a
 * failure at any step into false and a message.
 */
#include "engine/render/png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    // The surface borrows the pixels instead of copying them, so `rgba` must outlive it; a row is
    // width * 4 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    int result = IMG_SavePNG(surface, path.c_str());
    // Freed before the result is examined, so both outcomes release it.
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine

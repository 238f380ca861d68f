// The window-system side of the platform layer as the rest of the program sees it: fonts,
// screenshots and the versions of SDL and GL. That side (the window, GL, fonts, PNG files and SDL
// input) pulls in SDL, SDL_ttf, SDL_image and epoxy, and through them the X11, Wayland, audio and
// image-codec libraries. A headless run without a screenshot or drawn text needs none of them, so
// the desktop executable keeps that side in a module of its own (balance-runner-display.so, next to
// the executable) and loads it on the first call of Display(); tests, benchmarks and the browser
// build link it in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AssetLibrary;
class FontLibrary;
class Screenshot;

class DisplayServices {
public:
    virtual ~DisplayServices() = default;

    virtual std::unique_ptr<FontLibrary> MakeFontLibrary(AssetLibrary& assets) const = 0;
    virtual std::unique_ptr<Screenshot> MakeScreenshot(std::string path, int64_t frame) const = 0;
    // "SDL 2.26.5 (built with 2.26.5)".
    virtual std::string SdlVersion() const = 0;
    // "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe ..."; call only with a current GL context.
    virtual std::string GlVersion() const = 0;
};

// The window-system side, loaded on the first call where it is a module of its own. Null when it
// cannot be had, with the reason (the same at every call) in `error`.
const DisplayServices* Display(std::string& error);

// The address of the function `name` the display module exports (for the layers above the engine,
// whose own window-system code lives in the same module), or null with the reason in `error`. Where
// the window-system side is linked in, always null.
void* DisplayModuleEntry(const char* name, std::string& error);

// The window-system side of this binary, for Display() where it is linked in and for the module's
// own entry.
const DisplayServices& LinkedDisplayServices();

}  // namespace engine

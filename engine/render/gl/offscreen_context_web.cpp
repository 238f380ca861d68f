#include "engine/render/gl/offscreen_context.h"

namespace engine {

// A page has one WebGL context, the canvas's; drawing without it is not offered.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    error = "no offscreen GL context in the browser build";
    return nullptr;
}

}  // namespace engine

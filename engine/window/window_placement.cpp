/*
 * Shrinks a wanted window until it fits a display area, then centres it there or clamps its
 * position.
 */
#include "engine/window/window_placement.h"

#include <algorithm>

namespace engine {

WindowPlacement FitPlacement(WindowPlacement wanted, const ScreenArea& area, int titleBar) {
    if (area.width <= 0 || area.height <= 0) return wanted;
    constexpr int kSmallest = 16;
    const int roomW = std::max(kSmallest, area.width);
    const int roomH = std::max(kSmallest, area.height - titleBar);
    int w = std::max(kSmallest, wanted.width), h = std::max(kSmallest, wanted.height);
    if (w > roomW || h > roomH) {
        // Using the smaller ratio for both sides keeps the aspect: 600x1600 in a room of 1000x800
        // gives 0.5, so 300x800.
        const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
        w = std::max(kSmallest, static_cast<int>(w * scale));
        h = std::max(kSmallest, static_cast<int>(h * scale));
    }
    WindowPlacement fitted = wanted;
    fitted.width = w;
    fitted.height = h;
    if (!wanted.hasPosition) {
        fitted.x = area.x + (area.width - w) / 2;
        // Centres in the space below the title bar: height 832, bar 32 and h 600 put y at 132 from
        // the area's top.
        fitted.y = area.y + titleBar + (area.height - titleBar - h) / 2;
    } else {
        fitted.x = std::clamp(wanted.x, area.x, area.x + area.width - w);
        fitted.y = std::clamp(wanted.y, area.y + titleBar, area.y + area.height - h);
    }
    fitted.hasPosition = true;
    return fitted;
}

}  // namespace engine

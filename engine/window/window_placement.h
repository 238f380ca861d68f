// Where a window sits on the desktop: its size and position in screen points and whether it is
// fullscreen; and the rule that fits a wanted placement onto a display.
#pragma once

namespace engine {

struct WindowPlacement {
    int x = 0, y = 0;  // the top left corner of the window's content, screen points
    int width = 540, height = 960;
    bool fullscreen = false;
    bool hasPosition = false;  // false: centre it on the display
};

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// `wanted` shrunk (keeping its aspect) to fit in the display's usable `area` with room for a title
// bar of `titleBar` points above it, and moved so that the whole window, title bar included, is on
// that area; centred when it has no position. An empty area leaves the placement as it is.
WindowPlacement FitPlacement(WindowPlacement wanted, const ScreenArea& area, int titleBar = 32);

}  // namespace engine

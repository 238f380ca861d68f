// How the windowed game gets its frames. On the desktop the loop is ours; in the browser the page
// calls one frame per display refresh and the loop must return to it between frames.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Requests the GL context the renderer draws with, before the window is created: OpenGL 3.3 core
// on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.
void RequestGlContext();
// "OpenGL 3.3 core" or "OpenGL ES 3.0", for messages.
const char* GlContextName();

// Why no window can be shown, or "" when one can: before the video system starts
// (`videoStarted` false) and again after. On the desktop, without a reachable display the video
// system falls back to drivers that show nothing and never wait for a frame to be shown, and a
// window there would run blind at full speed (those drivers count only when SDL_VIDEODRIVER
// names them). The browser always has its canvas.
std::string NoDisplayProblem(bool videoStarted);

// True where the caller of each frame already keeps the display's pace (the browser), so the
// loop must not wait between frames itself.
bool MainLoopPacedByDisplay();

// Calls `frame` once per frame until it returns false. In the browser this never returns: the
// caller's locals stay alive and are never destroyed, and `frame` must hold what it needs.
void RunMainLoop(std::function<bool()> frame);

}  // namespace engine

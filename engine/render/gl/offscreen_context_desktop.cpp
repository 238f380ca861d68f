/*
 * Provides an OpenGL 3.3 core context without a visible window, by one of two routes.
 * OffscreenContext::Create tries surfaceless EGL first and a hidden SDL window second, and reports
 * both reasons if neither works. Each route builds its object early and fills it step by step, so
 * an early return lets the destructor undo what was done so far. On success the context is already
 * current.
 */
#include "engine/render/gl/offscreen_context.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine {

namespace {

// With no surface there is no default framebuffer, so drawing needs a framebuffer object.
class EglSurfacelessContext : public OffscreenContext {
public:
    static std::unique_ptr<OffscreenContext> Create(std::string& error) {
        // Asking without a display queries the client extensions, which must be known before a
        // platform display can be requested.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") ||
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
            error = "EGL has no surfaceless platform";
            return nullptr;
        }
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            error = "EGL could not be initialised";
            return nullptr;
        }
        // Owned from here on: if a later step fails, the destructor runs and skips a context that
        // was never made.
        auto context = std::unique_ptr<EglSurfacelessContext>(new EglSurfacelessContext(display));
        // EGL creates OpenGL ES contexts unless told otherwise, so this must precede
        // eglCreateContext.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = "EGL offers no desktop OpenGL";
            return nullptr;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        // No config is given because there is no surface whose format it would have to match.
        context->context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context->context_ == EGL_NO_CONTEXT) {
            error = "EGL could not create an OpenGL 3.3 core context";
            return nullptr;
        }
        context->MakeCurrent();
        // MakeCurrent returns nothing, so success is checked by asking EGL which context is
        // current.
        if (eglGetCurrentContext() != context->context_) {
            error = "the EGL context could not be made current";
            return nullptr;
        }
        return context;
    }

    ~EglSurfacelessContext() override {
        if (context_ != EGL_NO_CONTEXT) {
            // A context that is still current would not be destroyed until it is released.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        // The display is shared by the process; terminating it would end other contexts too.
    }

    void MakeCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    void Release() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
    const char* Kind() const override { return "EGL surfaceless"; }

private:
    explicit EglSurfacelessContext(EGLDisplay display) : display_(display) {}
    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// The window exists only because SDL ties a GL context to one.
class HiddenWindowContext : public OffscreenContext {
public:
    static std::unique_ptr<OffscreenContext> Create(std::string& error) {
        // Without a display the video drivers only print their own complaints.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            error = "no display for a hidden window";
            return nullptr;
        }
        // SDL counts these calls. The object is made only after this one succeeds, so the
        // destructor's quit matches exactly one init.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display for a hidden window: ") + SDL_GetError();
            return nullptr;
        }
        auto context = std::unique_ptr<HiddenWindowContext>(new HiddenWindowContext());
        // SDL reads these when it creates the window and context, so they come first. They are
        // global and also apply to windows made later.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context->window_ = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!context->window_) {
            error = std::string("no hidden window: ") + SDL_GetError();
            return nullptr;
        }
        // SDL also makes the new context current, so no MakeCurrent is needed here.
        context->context_ = SDL_GL_CreateContext(context->window_);
        if (!context->context_) {
            error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return nullptr;
        }
        return context;
    }

    // Takes things down in reverse order: context, window, then the video subsystem. The null
    // checks cover a Create that stopped halfway.
    ~HiddenWindowContext() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void Release() override { SDL_GL_MakeCurrent(window_, nullptr); }
    const char* Kind() const override { return "hidden SDL window"; }

private:
    HiddenWindowContext() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace

// `error` is written only when both routes fail, for example "EGL has no surfaceless platform; no
// display for a hidden window".
std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    std::string eglError, windowError;
    if (auto context = EglSurfacelessContext::Create(eglError)) return context;
    if (auto context = HiddenWindowContext::Create(windowError)) return context;
    error = eglError + "; " + windowError;
    return nullptr;
}

}  // namespace engine

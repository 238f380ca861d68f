// The window under a real (or private virtual) display: it draws the frame, turns focus changes
// into application pause, and closing into a quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/install_renderer.h"
#include "engine/render/graphics.h"
#include "engine/window/window.h"
#include "gl_test_context.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class PauseRecorder : public engine::Component {
    ENGINE_OBJECT(PauseRecorder, engine::Component)
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

}  // namespace

ENGINE_DEFINE_TYPE(PauseRecorder, "RenderTestPauseRecorder") {}

namespace {

void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}

TEST(WindowRun, DrawsPausesOnFocusLossUntilThePlayerResumesAndQuitsOnClose) {
    if (!testing_gl::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    testing_gl::ReleaseContext();
    std::string error;
#if defined(__SANITIZE_ADDRESS__)
    // The X11 GL driver keeps a few small allocations past its unloading, where the leak checker
    // can no longer tell whose they are: this test's allocations are not checked for leaks (the
    // rendering tests on offscreen contexts still are).
    __lsan::ScopedDisabler noLeakCheck;
#endif
    auto window = engine::Window::Open({"test", 200, 300, false}, error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    {
        engine::World world;
        world.assets().AddRoot(BR_FIXTURES_DIR "/render");
        world.AddSubsystem<engine::Graphics>(world, 540, 960);
        engine::GlRenderer* renderer = engine::InstallRenderer(world, false, error);
        ASSERT_NE(renderer, nullptr) << error;
        ASSERT_EQ(world.LoadSceneFileNow(BR_FIXTURES_DIR "/render/red_cube.scene.json"), "");
        auto* recorder = world.CreateObject("Recorder")->AddComponent<PauseRecorder>();

        // The screen follows the window's drawable size.
        window->PumpEvents(world);
        PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        window->PumpEvents(world);
        EXPECT_EQ(engine::ScreenWidth(world), window->drawableWidth());
        EXPECT_EQ(engine::ScreenHeight(world), window->drawableHeight());

        world.RunFrame(1 / 60.f);
        int w = 0, h = 0;
        auto pixels = renderer->ReadPixels(w, h);
        ASSERT_EQ(w, window->drawableWidth());
        const uint8_t* middle =
            &pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
        EXPECT_GT(middle[0], 120);
        EXPECT_LT(middle[1], 40);
        window->Present();

        // Focus loss pauses; the game then waits for the player, whose Escape resumes it.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        window->PumpEvents(world);
        EXPECT_EQ(recorder->calls, (std::vector<bool>{true}));
        EXPECT_EQ(world.time().timeScale, 0.0f);
        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&escape);
        window->PumpEvents(world);
        EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
        EXPECT_EQ(world.time().timeScale, 1.0f);

        // F11 and Alt+Enter switch fullscreen on and off; the windowed placement is kept.
        const engine::WindowPlacement before = window->placement();
        EXPECT_FALSE(before.fullscreen);
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&f11);
        window->PumpEvents(world);
        EXPECT_TRUE(window->placement().fullscreen);
        SDL_Event altEnter{};
        altEnter.type = SDL_KEYDOWN;
        altEnter.key.keysym.sym = SDLK_RETURN;
        altEnter.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&altEnter);
        window->PumpEvents(world);
        EXPECT_FALSE(window->placement().fullscreen);
        EXPECT_EQ(window->placement().width, before.width);
        EXPECT_EQ(window->placement().height, before.height);

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        engine::Window::Run(*window, world);  // returns at once: the close was asked
        EXPECT_TRUE(window->closeRequested());
        EXPECT_TRUE(world.QuitRequested());
    }
}

}  // namespace

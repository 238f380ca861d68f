// What is on screen, without any GL: the screen size and the cameras, lights, renderers and
// canvases that are enabled and active. Installed in every World, headless or not, so that
// camera conversions and UI layout give the same numbers everywhere; the GL renderer (only in
// windowed runs and screenshots) draws from these lists.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class Camera;
class Renderer;
class DirectionalLight;
class Fog;
class Canvas;
class ParticleSystem;
class World;
class FontLibrary;

class Graphics : public Subsystem {
public:
    Graphics(World& world, int screenWidth, int screenHeight);
    ~Graphics() override;

    // Fonts and text images, opened on first use.
    FontLibrary& fonts();

    // Screen size in pixels (the drawable size of the window, or the screenshot size).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Sizes below 1 are raised to 1.
    void SetScreenSize(int width, int height);

    // The enabled camera with the lowest depth (the first registered on a tie), or null.
    Camera* MainCamera() const;

    // Components add themselves while enabled and active; the lists keep registration order.
    void Add(Camera& c) { cameras_.push_back(&c); }
    void Remove(Camera& c) { std::erase(cameras_, &c); }
    void Add(Renderer& r) { renderers_.push_back(&r); }
    void Remove(Renderer& r) { std::erase(renderers_, &r); }
    void Add(DirectionalLight& l) { lights_.push_back(&l); }
    void Remove(DirectionalLight& l) { std::erase(lights_, &l); }
    void Add(Fog& f) { fogs_.push_back(&f); }
    void Remove(Fog& f) { std::erase(fogs_, &f); }
    void Add(Canvas& c) { canvases_.push_back(&c); }
    void Remove(Canvas& c) { std::erase(canvases_, &c); }
    void Add(ParticleSystem& p) { particles_.push_back(&p); }
    void Remove(ParticleSystem& p) { std::erase(particles_, &p); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<DirectionalLight*>& lights() const { return lights_; }
    const std::vector<Fog*>& fogs() const { return fogs_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    World& world_;
    std::unique_ptr<FontLibrary> fonts_;
    int width_;
    int height_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<Fog*> fogs_;
    std::vector<Canvas*> canvases_;
    std::vector<ParticleSystem*> particles_;
};

// The screen size a component should use: its World's Graphics, or 540 x 960 when none is installed.
int ScreenWidth(const World& world);
int ScreenHeight(const World& world);

}  // namespace engine

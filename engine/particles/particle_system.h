// A particle system: short-lived dots emitted from a simple shape (sweat drops, paint spills,
// gate sparkles, finish confetti). It simulates in its every-frame hook, headless or not, so a
// run behaves the same with or without a window; only drawing needs GL.
//
// One cycle lasts `duration` seconds: particles are emitted at `rateOverTime` per second and in
// `bursts`; a looping system starts the next cycle at once, a one-shot system stops emitting and
// stops playing when its last particle has died.
#pragma once

#include <random>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace engine {

enum class ParticleShape {
    Cone,    // along the object's forward (+z), within `shapeAngle` degrees, from a disc of `shapeRadius`
    Sphere,  // in every direction from a ball of `shapeRadius`
    Drip,    // straight down (world -y) from a disc of `shapeRadius`, at `startSpeed`
};

enum class ParticleSpace { World, Local };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    ENGINE_RECORD(ParticleBurst)
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color = Color::White();
};

class ParticleSystem : public Component {
    ENGINE_OBJECT(ParticleSystem, Component)

    // Starts (or restarts a stopped system from the beginning of a cycle); nothing when playing.
    void Play();
    // Stops emitting; with StopEmittingAndClear also removes every particle at once.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle; emission goes on if the system is playing.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // From Play until Stop, or until a one-shot system's cycle has ended and its last particle died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // True when stopped and no particle is left.
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    void SetStartColor(const Color& c) { startColor = c; }
    // The material particles are drawn with, this system's own copy (so setting its colour
    // changes this system only); a soft white dot when none is set.
    MaterialRef rendererMaterial();

    void CollectDraws(DrawList& list) const;

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    Vec2 startLifetime{1, 1};  // seconds, [min, max]
    Vec2 startSpeed{5, 5};     // world units per second, [min, max]
    Vec2 startSize{0.1f, 0.1f};
    Color startColor = Color::White();
    float gravityModifier = 0;  // multiples of 9.81 down
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 0.1f;
    // Particles fade to transparent and shrink to `endSizeFactor` of their size over their life.
    bool fadeOut = true;
    float endSizeFactor = 1;
    MaterialRef material;
    // 0: seeded from the object's identity.
    unsigned randomSeed = 0;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance(float dt);
    void Spawn();
    float Range(const Vec2& range);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    bool ownsMaterial_ = false;
    std::mt19937 random_;
};

}  // namespace engine

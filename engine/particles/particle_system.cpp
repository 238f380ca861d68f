/*
 * Simulates short-lived particles on the CPU and hands them to the renderer as camera-facing
 * quads. Each update ages and moves the live particles, removes the dead ones, then walks the
 * frame's time through the emission cycle, where rate and bursts both end in the same spawn
 * routine. Play resets the cycle state that this walk advances. Drawing is a separate read-only
 * pass over the particle list, so size and fade are worked out from age there and are not stored.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"

ENGINE_ENUM_NAMES(engine::ParticleShape, {{engine::ParticleShape::Cone, "Cone"},
                                          {engine::ParticleShape::Sphere, "Sphere"},
                                          {engine::ParticleShape::Drip, "Drip"}});
ENGINE_ENUM_NAMES(engine::ParticleSpace,
                  {{engine::ParticleSpace::World, "World"}, {engine::ParticleSpace::Local, "Local"}});

namespace engine {

ENGINE_DEFINE_TYPE(ParticleBurst, "ParticleBurst") {
    type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

ENGINE_DEFINE_TYPE(ParticleSystem, "ParticleSystem") {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("material", &ParticleSystem::material)
        .Field("randomSeed", &ParticleSystem::randomSeed);
    type.Method("Play", &ParticleSystem::Play).Method("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float kPi = 3.14159265358979f;

// A round dot with soft edges, the look of particles without a texture.
const Material& DefaultParticleMaterial() {
    // Built on the first call and kept for the rest of the run. Systems without a material share
    // this instance for drawing, so it must not be changed; rendererMaterial clones it first.
    static const std::shared_ptr<Material> m = [] {
        const int n = 32;
        std::vector<uint8_t> pixels(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                // Opaque up to two thirds of the radius, then a linear fade to zero at the rim:
                // distance 0.5 gives 1.5, clamped to 1, and distance 0.9 gives about 0.3. The
                // corners lie beyond distance 1 and clamp to 0.
                float a = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 3, 0.0f, 1.0f);
                uint8_t* p = &pixels[static_cast<size_t>((y * n + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        auto mat = Material::Create(Color::White(), ShaderKind::Particle);
        mat->SetTexture("_BaseMap", Texture::FromPixels(n, n, std::move(pixels)));
        return mat;
    }();
    return *m;
}
}  // namespace

void ParticleSystem::OnCreate() {
    random_.seed(randomSeed != 0 ? randomSeed : static_cast<unsigned>(InstanceId() * 2654435761u));
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void ParticleSystem::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

void ParticleSystem::Play() {
    // A one-shot system whose cycle is over but whose particles still live is playing without
    // emitting, so it passes this test and starts a new cycle; the old particles stay.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Bursts at the very start of a cycle come out on the first frame.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    // Particles left alive still age and move, because Advance does not look at this flag.
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

MaterialRef ParticleSystem::rendererMaterial() {
    // Cloned on the first call only; later calls return the same copy, so changes made through it
    // last.
    if (!ownsMaterial_) {
        material = material ? CloneAsset(*material) : CloneAsset(DefaultParticleMaterial());
        ownsMaterial_ = true;
    }
    return material;
}

float ParticleSystem::Range(const Vec2& range) {
    float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    // Equal ends return without drawing a random number, so giving a range some width shifts the
    // random sequence of whatever is spawned afterwards.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

void ParticleSystem::Spawn() {
    // At the cap the particle is dropped, not postponed: the caller still counts it as emitted.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vec3 offset{0, 0, 0}, direction{0, 0, 1};
    const float radius = std::max(0.0f, shapeRadius);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives
            // half the radius, and that inner disc holds a quarter of the area.
            float a = unit(random_) * 2 * kPi, r = radius * std::sqrt(unit(random_));
            offset = {std::cos(a) * r, std::sin(a) * r, 0};
            float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(unit(random_));
            float b = unit(random_) * 2 * kPi;
            direction = {std::sin(spread) * std::cos(b), std::sin(spread) * std::sin(b), std::cos(spread)};
            break;
        }
        case ParticleShape::Sphere: {
            // An even height z with an even angle covers the sphere's surface evenly.
            float z = unit(random_) * 2 - 1, a = unit(random_) * 2 * kPi,
                  s = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {s * std::cos(a), s * std::sin(a), z};
            // The cube root does the same for volume: a draw of 0.125 gives half the radius, which
            // encloses an eighth of the ball.
            offset = direction * (radius * std::cbrt(unit(random_)));
            break;
        }
        case ParticleShape::Drip: {
            float a = unit(random_) * 2 * kPi, r = radius * std::sqrt(unit(random_));
            offset = {std::cos(a) * r, 0, std::sin(a) * r};
            direction = {0, -1, 0};
            break;
        }
    }
    Particle p;
    // Kept above zero because CollectDraws divides by the lifetime.
    p.lifetime = std::max(1e-3f, Range(startLifetime));
    p.size = Range(startSize);
    p.color = startColor;
    const float speed = Range(startSpeed);
    const bool dripInWorld = shape == ParticleShape::Drip;
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        Vec3 worldOffset = dripInWorld ? offset : t.TransformDirection(offset);
        Vec3 worldDirection = dripInWorld ? direction : t.TransformDirection(direction);
        p.position = t.position() + worldOffset;
        p.velocity = worldDirection * speed;
    } else {
        p.position = offset;
        // Local velocities are in the object's axes, so the drip's world-down direction is turned
        // into them.
        p.velocity = (dripInWorld ? transform().InverseTransformDirection(direction) : direction) * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::OnUpdate() {
    Advance(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

void ParticleSystem::Advance(float dt) {
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    // Age and move what is there, then emit, so that new particles start this frame at age 0.
    Vec3 gravity{0, -9.81f * gravityModifier, 0};
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with a gravityModifier of 1 and dt 0.1, velocity becomes -0.981 and the move is
        // -0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // A frame may cross the end of a cycle, so it is cut there. With a duration of 1,
        // cycleTime_ at 0.75 and dt 0.5, one step of 0.25 finishes the cycle and another 0.25
        // opens the next.
        while (remaining > 0 && emitting_) {
            const float step = std::min(remaining, cycle - cycleTime_);
            const float end = cycleTime_ + step;
            emitDebt_ += std::max(0.0f, rateOverTime) * step;
            // The fraction left over carries to later frames: at rate 10 and steps of 0.0625 the
            // debt goes 0.625, then 1.25, which spawns one and keeps 0.25.
            while (emitDebt_ >= 1) {
                Spawn();
                emitDebt_ -= 1;
            }
            // Relies on the order sorted in Play. A burst timed exactly at the cycle's end still
            // fires; a later one is never reached.
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end)
                Emit(bursts[nextBurst_++].count);
            cycleTime_ = end;
            remaining -= step;
            if (cycleTime_ >= cycle) {
                if (looping) {
                    cycleTime_ = 0;
                    nextBurst_ = 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::CollectDraws(DrawList& list) const {
    if (particles_.empty()) return;
    const Material* m = material ? material.get() : &DefaultParticleMaterial();
    // A material without its own image draws the soft dot.
    const TextureRef dot =
        m->GetTexture("_BaseMap") ? nullptr : DefaultParticleMaterial().GetTexture("_BaseMap");
    const Mesh* quad = BuiltinMesh("quad").get();
    const bool local = simulationSpace == ParticleSpace::Local;
    const Mat4& toWorld = transform().localToWorldMatrix();
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * (1 + (endSizeFactor - 1) * t);
        DrawItem item;
        item.mesh = quad;
        item.material = m;
        item.texture = dot.get();
        item.tint = p.color;
        if (fadeOut) item.tint.a *= 1 - t;
        item.billboard = true;
        item.twoSided = true;
        item.transparent = true;
        item.sortPosition = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
        // The matrix carries only the size, and the place travels in sortPosition. The object's
        // own scale does not enter the size, even in local space.
        item.model = glm::scale(Mat4(1), Vec3(size, size, 1));
        list.Add(std::move(item));
    }
}

}  // namespace engine

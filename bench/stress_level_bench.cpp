// The generated stress level (bench/stress/, see make_stress_level.py) played headless by the game,
// against a bare program on Bullet doing the same work, timed side by side in one run.
//
// The game side is the World a `--headless` run builds, the stress level put first through a
// levels folder that shadows the first level's file, the trace written (not parsed). A scripted
// finger presses at kPressFrame and then steers on a sine until the win; only the frames from the
// press to the win are timed.
//
// The bare program is built from the game's own level once it stands before the press: the same
// colliders (the shapes the physics subsystem makes, at the same poses), bodies and masses, the
// same track sampled along its splines. Every frame it does what the game's frame does for these
// objects: it steers the runner with the same finger on the same rule and moves it along the track
// (slowed by the plots it hits, as the runner is), moves every decoration (the bob on its eased
// ping-pong and the spin), steps the dynamics world (the runner's solid parts kinematic, the
// blocks dynamic, the still solids asleep), and tests every moving collider for overlaps and sweeps
// it from its last pose against the colliders it neither touches nor touched at the last frame,
// keeping the touching pairs to tell enters, taking the pickups the runner's body enters. It draws
// nothing, as the headless game draws nothing.
//
// Reported: microseconds per frame of each (median of the rounds), their ratio (game / bare), and
// what each side took and knocked over, to show the two did the same run. The two run in lockstep
// within a round (see BM_StressLevel), so pin the run to one core for steadier figures:
// `taskset -c N`.
//
//   cmake --build <build> --target stress_level_bench && <build>/bench/stress_level_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/options.h"
#include "app/runs.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/spline/spline_path.h"
#include "game/character/runner_character.h"
#include "game/level/runner_level.h"
#include "game/pickups/color_bucket_pickable.h"
#include "game/plots/construction_plot.h"
#include "modules/cosmetics/floating_animation.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kPressFrame = 30;
constexpr int kMaxFrames = 6000;
constexpr float kPressX = 270, kPressY = 600;
// The finger sweeps 120 pixels either way every four seconds: about 1.8 units of the runner's
// 2 either side of the line.
constexpr float kSteerAmplitude = 120;
constexpr float kSteerPeriodFrames = 240;
// Rounds of the timed play; BR_STRESS_ROUNDS changes it (1 for a run under callgrind, where the
// instruction counts of GameRun::Frame and BareStress::Frame are steadier than any clock).
int Rounds() {
    const char* text = std::getenv("BR_STRESS_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

float FingerX(int frame) {
    const float t = static_cast<float>(frame - kPressFrame) / kSteerPeriodFrames;
    return kPressX + kSteerAmplitude * std::sin(2 * 3.14159265f * t);
}

json SteeringEvents() {
    json events = json::array();
    events.push_back({{"frame", kPressFrame}, {"type", "down"}, {"x", kPressX}, {"y", kPressY}});
    for (int f = kPressFrame + 1; f <= kMaxFrames; ++f)
        events.push_back({{"frame", f}, {"type", "move"}, {"x", FingerX(f)}, {"y", kPressY}});
    return events;
}

fs::path StressLevelsFolder() {
    fs::path dir = fs::temp_directory_path() / "br_bench_stress_level";
    fs::create_directories(dir / "levels");
    fs::copy_file(fs::path(BR_BENCH_DIR) / "stress/stress_level.template.json",
                  dir / "levels/level_1.template.json", fs::copy_options::overwrite_existing);
    return dir;
}

bool IsWinLine(const std::string& line) {
    return line.find("\"state_enter\"") != std::string::npos &&
           line.find("RunnerWinGameState") != std::string::npos;
}

template <class T>
std::vector<T*> AllOf(engine::World& world) {
    std::vector<T*> out;
    for (engine::Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
    return out;
}

// --- The game ---------------------------------------------------------------------------------

struct GameRun {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::stringstream trace;
    int frame = 0;
    bool won = false;

    bool Start(const fs::path& levels, const json& events) {
        app::Options options;
        options.headless = true;
        options.levels = levels.string();
        options.scene = (fs::path(app::FindAssetsFolder(options)) / "scenes/game.scene.json").string();
        world->trace().SetStream(&trace);
        if (!app::PrepareWorld(*world, options).empty()) return false;
        std::string problem;
        auto script = engine::InputScript::Parse(json{{"events", events}}, problem);
        if (!script) return false;
        world->Get<engine::Input>()->SetScript(*script);
        return world->LoadSceneFileNow(app::StartScene(*world, options)).empty();
    }
    // Out of line, so that a profile tells the two sides apart.
    [[gnu::noinline]] void Frame() {
        world->RunFrame(kFrameTime);
        ++frame;
    }
    // Reads the trace written since the last call (the search is not timed by the caller).
    bool SawWin() {
        std::string line;
        while (std::getline(trace, line))
            if (IsWinLine(line)) won = true;
        trace.clear();
        return won;
    }
};

// --- The level as plain data, for the bare program ---------------------------------------------

btVector3 ToBt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

enum class Role { Other, Runner, Pickup, PlotTrigger };

struct PartSpec {
    std::shared_ptr<btCollisionShape> shape;
    btTransform pose;   // world pose at the snapshot
    btTransform local;  // relative to its body (identity without one)
    int body = -1;
    bool trigger = false;
    int layer = 0;
    int pickableMask = 0;
    Role role = Role::Other;
};

struct BodySpec {
    bool kinematic = false;
    float mass = 1;
    btTransform pose;
    bool runner = false;
    std::vector<int> solids;
};

struct DecorationSpec {
    engine::Vec3 position, scale;
    engine::Quat rotation;
    bool bobs = false;
    float yOffset = 0, duration = 1, degreesPerSecond = 0;
};

struct TrackSample {
    double distance;
    engine::Vec3 position, forward, up, right;
};

struct LevelSnapshot {
    std::vector<PartSpec> parts;
    std::vector<BodySpec> bodies;
    std::vector<DecorationSpec> decorations;
    std::vector<TrackSample> track;
    float speed = 7, speedWhenHit = 2, recoverySeconds = 2.5f, sideSpeed = 0.9f, minOffset = -2,
          maxOffset = 2;
    float maxSweep = 10;
    int pickups = 0, blocks = 0;
};

btTransform PoseOf(const engine::Transform& t, const engine::Vec3& center = {0, 0, 0}) {
    const engine::Vec3 at = engine::Vec3(t.localToWorldMatrix() * engine::Vec4(center, 1));
    return btTransform(ToBt(t.rotation()), ToBt(at));
}

LevelSnapshot Snapshot(engine::World& world) {
    LevelSnapshot s;
    std::vector<const engine::RigidBody*> bodyOf;
    auto bodyIndex = [&](const engine::RigidBody* body) {
        for (size_t i = 0; i < bodyOf.size(); ++i)
            if (bodyOf[i] == body) return static_cast<int>(i);
        bodyOf.push_back(body);
        BodySpec b;
        b.kinematic = body->isKinematic();
        b.mass = body->mass();
        b.pose = PoseOf(body->transform());
        b.runner = body->gameObject().GetComponent<RunnerCharacter>() != nullptr;
        s.bodies.push_back(b);
        return static_cast<int>(s.bodies.size() - 1);
    };
    for (engine::Collider* c : AllOf<engine::Collider>(world)) {
        if (!c->IsEnabled()) continue;
        PartSpec p;
        p.shape = c->MakeShape(c->transform().lossyScale());
        p.pose = PoseOf(c->transform(), c->center());
        p.local.setIdentity();
        p.trigger = c->isTrigger();
        p.layer = c->gameObject().layer();
        if (auto* pickable = c->gameObject().GetComponentInParent<ColorBucketPickable>()) {
            p.role = Role::Pickup;
            p.pickableMask = pickable->pickableBy;
            ++s.pickups;
        } else if (p.trigger && c->gameObject().GetComponentInParent<ConstructionPlot>()) {
            p.role = Role::PlotTrigger;
        }
        if (const engine::RigidBody* body = c->attachedRigidbody()) {
            p.body = bodyIndex(body);
            BodySpec& b = s.bodies[p.body];
            // A collider on its body's own object, at its centre, is the body's shape as it is;
            // the product of a pose and its inverse is not exactly the identity.
            const bool atBodyCentre =
                &c->gameObject() == &body->gameObject() && c->center() == engine::Vec3(0);
            p.local = atBodyCentre ? btTransform::getIdentity() : b.pose.inverse() * p.pose;
            if (b.runner) p.role = Role::Runner;
            if (!p.trigger) b.solids.push_back(static_cast<int>(s.parts.size()));
            if (!b.kinematic && !p.trigger) ++s.blocks;
        }
        s.parts.push_back(std::move(p));
    }
    for (FloatingAnimation* f : AllOf<FloatingAnimation>(world)) {
        const engine::Transform& t = f->transform();
        s.decorations.push_back({t.position(), t.lossyScale(), t.rotation(), f->startOnAwake, f->yOffset,
                                 f->duration, f->yRotationSpeed});
    }
    // The track, the level's splines one after the other, sampled every 0.1 units.
    for (RunnerLevel* level : AllOf<RunnerLevel>(world)) {
        for (const auto& ref : level->TrackSplines()) {
            const engine::SplinePath* path = ref.get();
            if (!path) continue;
            const double length = path->Length();
            const double base = s.track.empty() ? 0 : s.track.back().distance;
            const int n = std::max(2, static_cast<int>(length / 0.1));
            for (int i = s.track.empty() ? 0 : 1; i <= n; ++i) {
                const double f = static_cast<double>(i) / n;
                const engine::SplineFrame frame = path->FrameAt(f);
                s.track.push_back({base + length * f, frame.position, frame.forward, frame.up, frame.right});
            }
        }
    }
    if (auto runners = AllOf<RunnerCharacter>(world); !runners.empty()) {
        const RunnerCharacter& r = *runners.front();
        s.speed = r.speed;
        s.speedWhenHit = r.speedWhenHit;
        s.recoverySeconds = r.timeToGoBackToFullSpeed;
        s.sideSpeed = r.maxSideMovementSpeed;
        s.minOffset = r.minMovementOffset;
        s.maxOffset = r.maxMovementOffset;
    }
    return s;
}

// --- The bare program ---------------------------------------------------------------------------

struct PoseState : btMotionState {
    btTransform pose;
    explicit PoseState(const btTransform& start) : pose(start) {}
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& in) override { pose = in; }
};

float InOutSine(float t) {
    return -(std::cos(3.14159265f * t) - 1) / 2;
}

class BareStress {
public:
    explicit BareStress(const LevelSnapshot& level) : level_(level) {
        dynamics_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet's usual settings for a world of mostly still objects: only the boxes of active
        // objects are updated by a step (the runner's are updated where it is moved).
        dynamics_.setForceUpdateAllAabbs(false);
        // The dynamics world: one rigid body per body (a compound when it has several solid
        // parts or a part off its centre), solid parts without a body as static objects.
        for (const BodySpec& b : level.bodies) {
            Body body;
            body.state = std::make_unique<PoseState>(b.pose);
            btCollisionShape* shape = nullptr;
            if (b.solids.size() == 1 && level.parts[b.solids[0]].local == btTransform::getIdentity()) {
                shape = level.parts[b.solids[0]].shape.get();
            } else {
                body.compound = std::make_unique<btCompoundShape>();
                for (int i : b.solids)
                    body.compound->addChildShape(level.parts[i].local, level.parts[i].shape.get());
                shape = body.compound.get();
            }
            // Only the runner's kinematic body moves; one that stays where it is (a plot) is static
            // to Bullet, as a bare program would make it.
            const float mass = b.kinematic ? 0 : b.mass;
            btVector3 inertia(0, 0, 0);
            if (mass > 0 && !b.solids.empty()) shape->calculateLocalInertia(mass, inertia);
            body.rigid = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, body.state.get(), shape, inertia));
            body.rigid->setDamping(0, 0.05f);
            body.rigid->setSleepingThresholds(0.1f, 0.1f);
            // The runner's solid parts are kinematic objects of their own, put where the runner is
            // every frame, as the physics subsystem moves a kinematic body's colliders: they push
            // what they run into by penetration, with no velocity of their own, and being active
            // they wake the sleeping blocks they touch.
            if (b.runner) {
                for (int i : b.solids) {
                    auto object = std::make_unique<btCollisionObject>();
                    object->setCollisionShape(level.parts[i].shape.get());
                    object->setWorldTransform(level.parts[i].pose);
                    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                    object->setActivationState(DISABLE_DEACTIVATION);
                    dynamics_.addCollisionObject(
                        object.get(), btBroadphaseProxy::StaticFilter,
                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                    runnerSolids_.push_back({i, std::move(object)});
                }
            } else if (!b.solids.empty()) {
                dynamics_.addRigidBody(body.rigid.get());
            }
            bodies_.push_back(std::move(body));
            if (b.runner) runner_ = static_cast<int>(bodies_.size() - 1);
        }
        // Every collider, once more, for the overlap and sweep tests.
        for (const PartSpec& p : level.parts) {
            Part part;
            part.object = std::make_unique<btCollisionObject>();
            part.object->setCollisionShape(p.shape.get());
            part.object->setWorldTransform(p.pose);
            part.object->setUserIndex(static_cast<int>(parts_.size()));
            part.last = p.pose;
            queries_.addCollisionObject(part.object.get());
            if (p.body < 0 && !p.trigger) {
                part.fixed = std::make_unique<btCollisionObject>();
                part.fixed->setCollisionShape(p.shape.get());
                part.fixed->setWorldTransform(p.pose);
                part.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                // Asleep, as Bullet makes a static rigid body it is given: an object left active is
                // visited by every step (its box recomputed, its island built) though it never moves.
                part.fixed->setActivationState(ISLAND_SLEEPING);
                dynamics_.addCollisionObject(part.fixed.get(), btBroadphaseProxy::StaticFilter,
                                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
            parts_.push_back(std::move(part));
        }
        // Objects added in a row along a track make unbalanced trees: rebuild them once, as a
        // program would after loading its level.
        queryBroadphase_.optimize();
        broadphase_.optimize();
        for (const DecorationSpec& d : level.decorations)
            decorations_.push_back(
                {d.position.y, d.position, d.rotation,
                 glm::angleAxis(glm::radians(d.degreesPerSecond * kFrameTime), engine::Vec3(0, 1, 0))});
        fingerX_ = FingerX(kPressFrame);
        speed_ = level.speed;
    }
    ~BareStress() {
        for (Part& p : parts_) {
            if (p.object->getBroadphaseHandle()) queries_.removeCollisionObject(p.object.get());
            if (p.fixed) dynamics_.removeCollisionObject(p.fixed.get());
        }
        for (RunnerSolid& solid : runnerSolids_) dynamics_.removeCollisionObject(solid.object.get());
        for (Body& b : bodies_)
            if (b.rigid->isInWorld()) dynamics_.removeRigidBody(b.rigid.get());
    }

    [[gnu::noinline]] void Frame(int frame) {
        MoveRunner(frame);
        MoveDecorations();
        dynamics_.stepSimulation(kFrameTime, 0, kFrameTime);
        FindTriggerPairs();
    }

    int PickupsTaken() const { return taken_; }
    int AwakeBodies() const {
        int n = 0;
        for (size_t i = 0; i < bodies_.size(); ++i)
            n += !level_.bodies[i].kinematic && bodies_[i].rigid->isInWorld() && bodies_[i].rigid->isActive();
        return n;
    }
    int BlocksKnocked() const {
        int n = 0;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            const BodySpec& b = level_.bodies[i];
            if (!b.kinematic && (bodies_[i].state->pose.getOrigin() - b.pose.getOrigin()).length() > 0.1f)
                ++n;
        }
        return n;
    }

private:
    struct Body {
        std::unique_ptr<PoseState> state;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;
    };
    struct Part {
        std::unique_ptr<btCollisionObject> object;  // in the query world
        std::unique_ptr<btCollisionObject> fixed;   // a solid without a body, in the dynamics world
        btTransform last;
        bool gone = false;
        bool plotHit = false;
    };
    struct RunnerSolid {
        int part;
        std::unique_ptr<btCollisionObject> object;
    };
    struct Decoration {
        float baseY;
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Quat turn;  // a frame's spin: the frame time is fixed, so it is made once
    };

    // The steering rule of the runner: the drag since the last frame moves it sideways, within
    // its bounds; the speed drops at a plot and climbs back.
    void MoveRunner(int frame) {
        if (runner_ < 0 || level_.track.size() < 2) return;
        const float x = FingerX(frame);
        if (frame > kPressFrame) {
            offset_ = std::clamp(offset_ + level_.sideSpeed * (x - fingerX_) * kFrameTime, level_.minOffset,
                                 level_.maxOffset);
        }
        fingerX_ = x;
        if (slowed_) {
            speed_ = std::min(level_.speed, speed_ + kFrameTime / level_.recoverySeconds);
            slowed_ = speed_ < level_.speed;
        }
        distance_ = std::min(distance_ + speed_ * kFrameTime, level_.track.back().distance);
        const auto& track = level_.track;
        auto after = std::upper_bound(track.begin(), track.end(), distance_,
                                      [](double d, const TrackSample& s) { return d < s.distance; });
        if (after == track.end()) --after;
        if (after == track.begin()) ++after;
        const TrackSample& a = *(after - 1);
        const TrackSample& b = *after;
        const float u = static_cast<float>((distance_ - a.distance) / (b.distance - a.distance));
        const engine::Vec3 forward = glm::normalize(glm::mix(a.forward, b.forward, u));
        const engine::Vec3 up = glm::normalize(glm::mix(a.up, b.up, u));
        const engine::Vec3 right = glm::normalize(glm::mix(a.right, b.right, u));
        const engine::Vec3 at = glm::mix(a.position, b.position, u) + right * offset_;
        const btMatrix3x3 basis(right.x, up.x, forward.x, right.y, up.y, forward.y, right.z, up.z, forward.z);
        const btTransform pose(basis, ToBt(at));
        bodies_[runner_].state->pose = pose;
        for (RunnerSolid& solid : runnerSolids_) {
            solid.object->setWorldTransform(pose * level_.parts[solid.part].local);
            dynamics_.updateSingleAabb(solid.object.get());
        }
    }

    // The bob and the spin, kept as a place and a rotation as the game's transforms keep them;
    // nothing draws, so no matrix is made (the headless game makes none either).
    void MoveDecorations() {
        elapsed_ += kFrameTime;
        for (size_t i = 0; i < decorations_.size(); ++i) {
            const DecorationSpec& d = level_.decorations[i];
            Decoration& m = decorations_[i];
            if (d.bobs && d.duration > 0) {
                const float cycle = std::fmod(elapsed_, 2 * d.duration) / d.duration;
                m.position.y = m.baseY + d.yOffset * InOutSine(cycle <= 1 ? cycle : 2 - cycle);
            }
            m.rotation = glm::normalize(m.turn * m.rotation);
        }
    }

    // The pair rule is applied before the narrowphase: only pairs that can matter are tested.
    template <class Callback>
    struct PairRule : Callback {
        const BareStress* program = nullptr;
        int self = -1;
        std::vector<int>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return program->Counts(
                self, static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        }
    };
    struct Overlaps : PairRule<btCollisionWorld::ContactResultCallback> {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (point.getDistance() <= 0) found->push_back(b->getCollisionObject()->getUserIndex());
            return 0;
        }
    };
    // A sweep can only tell of pairs that neither touch now nor touched at the last frame, as the
    // game's sweep: the others are left out before the narrowphase.
    struct Sweep : PairRule<btCollisionWorld::ConvexResultCallback> {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const int other = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
            const uint64_t key = PairKey(self, other);
            return program->Counts(self, other) && !program->touchingNow_.count(key) &&
                   !program->touching_.count(key);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
            found->push_back(result.m_hitCollisionObject->getUserIndex());
            return m_closestHitFraction;
        }
    };

    // Whether a pair can make a trigger event: not a collider with itself or with another part of
    // its body, one of the two a trigger, neither a pickup already taken.
    bool Counts(int a, int b) const {
        if (a == b) return false;
        const PartSpec& pa = level_.parts[a];
        const PartSpec& pb = level_.parts[b];
        if (!pa.trigger && !pb.trigger) return false;
        if (pa.body >= 0 && pa.body == pb.body) return false;
        return !parts_[b].gone;
    }

    // The moving colliders (the runner's, and those of the awake bodies) are put where their
    // bodies are, tested for overlaps and swept from their last pose.
    void FindTriggerPairs() {
        movers_.clear();
        for (size_t i = 0; i < level_.parts.size(); ++i) {
            const PartSpec& p = level_.parts[i];
            if (p.body < 0 || parts_[i].gone) continue;
            const Body& body = bodies_[p.body];
            if (!level_.bodies[p.body].kinematic && !body.rigid->isActive()) continue;
            if (level_.bodies[p.body].kinematic && !level_.bodies[p.body].runner) continue;
            const btTransform now = body.state->pose * p.local;
            parts_[i].object->setWorldTransform(now);
            queries_.updateSingleAabb(parts_[i].object.get());
            movers_.push_back(static_cast<int>(i));
        }
        touchingNow_.clear();
        for (int m : movers_) {
            Part& part = parts_[m];
            found_.clear();
            Overlaps overlaps;
            overlaps.program = this;
            overlaps.self = m;
            overlaps.found = &found_;
            queries_.contactTest(part.object.get(), overlaps);
            Touch(m);
            const btTransform& now = part.object->getWorldTransform();
            const float travel = (now.getOrigin() - part.last.getOrigin()).length();
            const btCollisionShape* shape = level_.parts[m].shape.get();
            if (shape->isConvex() && travel > 1e-5f && travel <= level_.maxSweep) {
                Sweep sweep;
                sweep.program = this;
                sweep.self = m;
                sweep.found = &found_;
                queries_.convexSweepTest(static_cast<const btConvexShape*>(shape), part.last, now, sweep);
                Touch(m);
            }
            part.last = now;
        }
        touching_.swap(touchingNow_);
    }

    static uint64_t PairKey(int a, int b) {
        return (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint64_t>(std::max(a, b));
    }

    // The colliders found for mover `m` touch it this frame; those that did not at the last one
    // enter.
    void Touch(int m) {
        for (int other : found_) {
            const uint64_t key = PairKey(m, other);
            if (touchingNow_.insert(key).second && !touching_.count(key)) Enter(m, other);
        }
        found_.clear();
    }

    void Enter(int mover, int other) {
        const PartSpec& m = level_.parts[mover];
        const PartSpec& o = level_.parts[other];
        if (m.role != Role::Runner) return;
        if (o.role == Role::Pickup && (o.pickableMask & (1 << m.layer))) {
            parts_[other].gone = true;
            queries_.removeCollisionObject(parts_[other].object.get());
            ++taken_;
        } else if (o.role == Role::PlotTrigger && !parts_[other].plotHit) {
            parts_[other].plotHit = true;
            speed_ = level_.speedWhenHit;
            slowed_ = true;
        }
    }

    const LevelSnapshot& level_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    // The query world is only asked, never stepped: it keeps no pairs.
    btNullPairCache queryPairs_;
    btCollisionDispatcher queryDispatcher_{&config_};
    btDbvtBroadphase queryBroadphase_{&queryPairs_};
    btCollisionWorld queries_{&queryDispatcher_, &queryBroadphase_, &config_};
    std::vector<Body> bodies_;
    std::vector<Part> parts_;
    std::vector<RunnerSolid> runnerSolids_;
    std::vector<Decoration> decorations_;
    std::vector<int> movers_, found_;
    std::unordered_set<uint64_t> touching_, touchingNow_;
    int runner_ = -1;
    float offset_ = 0, fingerX_ = 0, speed_ = 7, elapsed_ = 0;
    double distance_ = 0;
    bool slowed_ = false;
    int taken_ = 0;
};

// --- Side by side --------------------------------------------------------------------------------

int GamePickupsLeft(engine::World& world) {
    return static_cast<int>(AllOf<ColorBucketPickable>(world).size());
}

int GameBlocksKnocked(engine::World& world, const LevelSnapshot& level) {
    int n = 0;
    for (engine::RigidBody* body : AllOf<engine::RigidBody>(world)) {
        if (body->isKinematic()) continue;
        const btVector3 now = ToBt(body->transform().position());
        bool moved = true;
        for (const BodySpec& b : level.bodies)
            if (!b.kinematic && (b.pose.getOrigin() - now).length() <= 0.1f) moved = false;
        n += moved;
    }
    return n;
}

void BM_StressLevel(benchmark::State& state) {
    const fs::path levels = StressLevelsFolder();
    const json events = SteeringEvents();
    // A first run finds the win and takes the level as it stands before the press.
    LevelSnapshot level;
    int winFrame = -1, gamePickups = 0, gameBlocks = 0;
    {
        GameRun run;
        if (!run.Start(levels, events)) {
            state.SkipWithError("the stress level did not load");
            return;
        }
        while (run.frame < kPressFrame - 1) run.Frame();
        level = Snapshot(*run.world);
        const int pickupsBefore = GamePickupsLeft(*run.world);
        while (run.frame < kMaxFrames && !run.SawWin()) run.Frame();
        if (!run.won) {
            state.SkipWithError("the steering runner did not win the stress level");
            return;
        }
        winFrame = run.frame;
        gamePickups = pickupsBefore - GamePickupsLeft(*run.world);
        gameBlocks = GameBlocksKnocked(*run.world, level);
    }
    const int timedFrames = winFrame - kPressFrame + 1;
    std::vector<double> game, bare;
    int barePickups = 0, bareBlocks = 0;
    double awakeGame = 0, awakeBare = 0;  // dynamic bodies awake, on average over the frames
    // The two sides run in lockstep, a frame of one then the same frame of the other, each frame
    // timed on its own, so that a change of the machine's load falls on both alike.
    for (auto _ : state) {
        for (int round = 0, rounds = Rounds(); round < rounds; ++round) {
            GameRun run;
            if (!run.Start(levels, events)) {
                state.SkipWithError("the stress level did not load");
                return;
            }
            while (run.frame < kPressFrame - 1) run.Frame();
            BareStress program(level);
            double gameSeconds = 0, bareSeconds = 0;
            const auto gameBodies = AllOf<engine::RigidBody>(*run.world);
            long gameAwake = 0, bareAwake = 0;
            for (int f = kPressFrame; f <= winFrame; ++f) {
                const auto a = std::chrono::steady_clock::now();
                run.Frame();
                const auto b = std::chrono::steady_clock::now();
                program.Frame(f);
                const auto c = std::chrono::steady_clock::now();
                gameSeconds += std::chrono::duration<double>(b - a).count();
                bareSeconds += std::chrono::duration<double>(c - b).count();
                for (const engine::RigidBody* body : gameBodies)
                    gameAwake += !body->isKinematic() && !body->IsSleeping();
                bareAwake += program.AwakeBodies();
            }
            if (!run.SawWin()) {
                state.SkipWithError("a timed run did not win where the first did");
                return;
            }
            game.push_back(gameSeconds);
            bare.push_back(bareSeconds);
            awakeGame = static_cast<double>(gameAwake) / timedFrames;
            awakeBare = static_cast<double>(bareAwake) / timedFrames;
            barePickups = program.PickupsTaken();
            bareBlocks = program.BlocksKnocked();
        }
    }
    std::sort(game.begin(), game.end());
    std::sort(bare.begin(), bare.end());
    const double gameFrame = game[game.size() / 2] / timedFrames;
    const double bareFrame = bare[bare.size() / 2] / timedFrames;
    state.SetIterationTime(game[game.size() / 2]);
    state.counters["frames"] = timedFrames;
    state.counters["game_us"] = gameFrame * 1e6;
    state.counters["bare_us"] = bareFrame * 1e6;
    state.counters["ratio"] = bareFrame > 0 ? gameFrame / bareFrame : 0;
    state.counters["game_pickups"] = gamePickups;
    state.counters["bare_pickups"] = barePickups;
    state.counters["game_knocked"] = gameBlocks;
    state.counters["bare_knocked"] = bareBlocks;
    state.counters["game_awake"] = awakeGame;
    state.counters["bare_awake"] = awakeBare;
    state.counters["colliders"] = static_cast<double>(level.parts.size());
    state.counters["decorations"] = static_cast<double>(level.decorations.size());
}
BENCHMARK(BM_StressLevel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

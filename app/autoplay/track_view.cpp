/*
 * Condenses the live scene into one plain snapshot for the bot. ReadTrackView walks the loaded
 * scenes once, sorting components by type, then derives the phase and the buttons and, when there
 * is a runner, its state and the items around it. To place items, TrackSamples lays points along
 * the splines from the runner onward, and each object's world position is matched to the nearest
 * point, which gives distance ahead and sideways offset. The samples must be built before an item
 * can be located, and the finished list is sorted because the bot stops at the first item too far
 * away.
 */
#include "app/autoplay/track_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_colliders.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/state/game_state.h"
#include "framework/state/state_machine.h"
#include "game/bar/bar.h"
#include "game/bar/color_bucket.h"
#include "game/character/runner_character.h"
#include "game/level/runner_level.h"
#include "game/modifiers/color_modifier.h"
#include "game/modifiers/color_modifier_collider.h"
#include "game/obstacles/shape_bloc_obstacle.h"
#include "game/pickups/color_bucket_pickable.h"
#include "game/plots/construction_plot.h"
#include "game/ropes/rope_creator.h"
#include "modules/level/level_manager.h"
#include "modules/scoring/scorable.h"
#include "modules/scoring/score_manager.h"

namespace app {

namespace {

using engine::Vec3;

// One pass over the active objects of the loaded scenes, collecting what the bot reads.
struct SceneContents {
    // Lists keep the order of the walk, and for the single pointers the first component found
    // wins. The tests in Visit form one chain, so a component is filed under the first type it
    // matches and no other.
    std::vector<Quorvix::Framework::StateMachine*> machines;
    RunnerCharacter* runner = nullptr;
    Quorvix::Modules::LevelManager* levels = nullptr;
    Quorvix::Modules::ScoreManager* score = nullptr;
    std::vector<ColorBucketPickable*> pickups;
    std::vector<ColorModifier*> gates;
    std::vector<ConstructionPlot*> plots;
    std::vector<ShapeBlocObstacle*> blocks;
    std::vector<RopeCreator*> ropes;
    std::vector<engine::Button*> buttons;

    void Visit(engine::GameObject& object) {
        // Returning here skips the children as well, so nothing below an inactive object is
        // collected.
        if (!object.activeInHierarchy()) return;
        for (engine::Component* c : object.GetComponents<engine::Component>()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* m = engine::Cast<Quorvix::Framework::StateMachine>(c))
                machines.push_back(m);
            else if (auto* r = engine::Cast<RunnerCharacter>(c))
                runner = runner ? runner : r;
            else if (auto* l = engine::Cast<Quorvix::Modules::LevelManager>(c))
                levels = levels ? levels : l;
            else if (auto* s = engine::Cast<Quorvix::Modules::ScoreManager>(c))
                score = score ? score : s;
            else if (auto* p = engine::Cast<ColorBucketPickable>(c))
                pickups.push_back(p);
            else if (auto* g = engine::Cast<ColorModifier>(c))
                gates.push_back(g);
            else if (auto* plot = engine::Cast<ConstructionPlot>(c))
                plots.push_back(plot);
            else if (auto* b = engine::Cast<ShapeBlocObstacle>(c))
                blocks.push_back(b);
            else if (auto* rope = engine::Cast<RopeCreator>(c))
                ropes.push_back(rope);
            else if (auto* button = engine::Cast<engine::Button>(c))
                buttons.push_back(button);
        }
        for (engine::Transform* child : object.transform().children()) Visit(child->gameObject());
    }
};

GamePhase PhaseOf(const SceneContents& scene) {
    using namespace Quorvix::Framework;
    // Machines in a state of some other kind are passed over, so the first one in a known game
    // state decides. With none the phase is None, on which the bot lifts its finger.
    for (StateMachine* machine : scene.machines) {
        State* state = machine->CurrentState();
        if (engine::Cast<StartGameStateBase>(state)) return GamePhase::Start;
        if (engine::Cast<PlayingGameStateBase>(state)) return GamePhase::Playing;
        if (engine::Cast<WinGameStateBase>(state)) return GamePhase::Win;
        if (engine::Cast<LoseGameStateBase>(state)) return GamePhase::Lose;
    }
    return GamePhase::None;
}

// Points along the track ahead of the runner, every `kStep` units, across the level's splines.
struct TrackSamples {
    static constexpr float kStep = 0.25f;
    // points and rights run in parallel: index i of both describes the place i * kStep ahead of
    // the runner, and Locate turns an index back into a distance that way.
    std::vector<Vec3> points;
    std::vector<Vec3> rights;

    void Build(const RunnerCharacter& runner, const RunnerLevel* level, float horizon) {
        engine::SplineFollower* follower = runner.Follower();
        engine::SplinePath* spline = follower ? follower->spline() : nullptr;
        // Without a spline the samples stay empty, Locate then finds nothing, and the view ends up
        // with a runner but no items.
        if (!spline) return;
        std::vector<engine::SplinePath*> chain{spline};
        if (level) {
            const auto& splines = level->TrackSplines();
            // The chain takes the runner's own spline and those listed after it, since earlier
            // ones lie behind. If the level does not list the runner's spline, the chain is that
            // spline alone.
            for (size_t i = 0; i < splines.size(); ++i)
                if (splines[i].get() == spline) {
                    for (size_t j = i + 1; j < splines.size(); ++j)
                        if (auto* next = splines[j].get()) chain.push_back(next);
                    break;
                }
        }
        double fraction = follower->GetPercent();
        float travelled = 0;
        for (engine::SplinePath* path : chain) {
            const double length = path->Length();
            if (!(length > 1e-4)) continue;
            // The first path starts at the runner's own fraction, and later ones at 0. `travelled`
            // runs on across paths, so the horizon applies to the whole chain: on a long enough
            // track, 45 units give 181 samples, both ends included.
            for (double at = fraction * length; at <= length && travelled <= horizon; at += kStep) {
                const double f = std::clamp(at / length, 0.0, 1.0);
                points.push_back(path->PositionAt(f));
                rights.push_back(path->RightAt(f));
                travelled += kStep;
            }
            fraction = 0;
            if (travelled > horizon) break;
        }
    }

    // Distance ahead and sideways offset of `p`, or nothing when it is off the sampled track.
    std::optional<std::pair<float, float>> Locate(const Vec3& p) const {
        if (points.empty()) return std::nullopt;
        size_t best = 0;
        float bestDistance = 1e30f;
        for (size_t i = 0; i < points.size(); ++i) {
            Vec3 d = p - points[i];
            // Height is left out, so an item floating above the track is matched to the point
            // beneath it.
            float ground = d.x * d.x + d.z * d.z;
            if (ground < bestDistance) {
                bestDistance = ground;
                best = i;
            }
        }
        Vec3 d = p - points[best];
        float side = d.x * rights[best].x + d.z * rights[best].z;
        // The ground distance is split into a sideways part and the rest along the track. Rounding
        // can make the difference slightly negative, and the max keeps it out of the square root.
        float along = std::sqrt(std::max(0.f, bestDistance - side * side));
        // Before the first sample (just behind the runner) or past the last one.
        if (best == 0 || best + 1 == points.size()) {
            Vec3 forward = best + 1 < points.size() ? points[best + 1] - points[best]
                                                    : points[best] - points[best > 0 ? best - 1 : 0];
            float sign = d.x * forward.x + d.z * forward.z >= 0 ? 1.f : -1.f;
            along *= sign;
            // Up to 2 units past the last sample are still accepted; anything farther has no track
            // point to be measured against.
            if (best + 1 == points.size() && along > 2) return std::nullopt;
        } else {
            // Between the ends the nearest sample alone gives the distance, so it is rounded to a
            // quarter unit: an item 3.1 ahead on a straight track matches sample 12 and reads 3.0.
            along = 0;
        }
        // A nearest point can be found for any position, so this width limit is what rejects
        // objects standing well away from the track.
        if (std::fabs(side) > 8) return std::nullopt;
        return std::make_pair(best * kStep + along, side);
    }
};

float ScoreGainOf(const engine::GameObject& object) {
    float gain = 0;
    for (auto* add : object.GetComponents<Quorvix::Modules::ScorableAdd>()) gain += add->ScoreGain();
    return gain;
}

float ScoreMultiplierOf(const engine::GameObject& object) {
    float factor = 1;
    // Factors multiply, so 2 and 3 on one object give 6, and an object without any keeps the
    // neutral 1.
    for (auto* mult : object.GetComponents<Quorvix::Modules::ScorableMult>())
        factor *= mult->ScoreMultiplier();
    return factor;
}

// Sideways half extent of a collider on `object` (or its children), scaled; `fallback` without one.
float HalfWidthOf(const engine::GameObject& object, float fallback) {
    // A box is preferred when both kinds exist. The scale's sign is dropped because a mirrored
    // object has a negative scale but the same width: size 1.2 at scale -1 gives 0.6.
    if (auto* box = object.GetComponentInChildren<engine::BoxCollider>())
        return 0.5f * box->size().x * std::fabs(box->transform().lossyScale().x);
    if (auto* sphere = object.GetComponentInChildren<engine::SphereCollider>())
        return sphere->radius() * std::fabs(sphere->transform().lossyScale().x);
    return fallback;
}

void ReadRunner(const RunnerCharacter& runner, const Quorvix::Modules::ScoreManager* score,
                RunnerView& view) {
    if (auto* follower = runner.Follower()) {
        view.offset = follower->offset().x;
        view.speed = follower->followSpeed;
    }
    view.minOffset = runner.minMovementOffset;
    view.maxOffset = runner.maxMovementOffset;
    view.sideSpeed = runner.maxSideMovementSpeed;
    // The rope is inferred from the runner not being allowed to move, so whatever else takes that
    // permission away also switches the bot to balancing.
    view.onRope = !runner.IsAllowedToMove();
    view.tilt = runner.CurrentRotation();
    view.ropeAttraction = runner.CurrentRopeAttractForce();
    view.attractScale = runner.forceAttractScale;
    view.userForce = runner.userForce;
    view.maxTilt = runner.maxRotationToDie;
    view.maxWeightDiff = runner.maxWeightDiff;
    if (score) view.score = score->CurrentScore();
    Bar* bar = runner.GetBar();
    // Values not read keep the defaults of RunnerView. Without a bar that covers the buckets and
    // the pole, and also the body sphere, which is read further down.
    if (!bar) return;
    const engine::Transform& self = runner.transform();
    const Vec3 right = self.right();
    // Projects onto the runner's own right direction, so places to its left come out negative and
    // the result holds when the track turns.
    auto sideOf = [&](const engine::Transform& t) { return glm::dot(t.position() - self.position(), right); };
    if (auto* box = bar->GetComponent<engine::BoxCollider>())
        view.poleHalfLength = 0.5f * box->size().x * std::fabs(box->transform().lossyScale().x);
    if (ColorBucket* left = bar->LeftBucket()) {
        view.leftWeight = left->CurrentWeight();
        view.leftColor = left->CurrentColor();
        view.leftBucketSide = sideOf(left->transform());
    }
    if (ColorBucket* rightBucket = bar->RightBucket()) {
        view.rightWeight = rightBucket->CurrentWeight();
        view.rightColor = rightBucket->CurrentColor();
        view.rightBucketSide = sideOf(rightBucket->transform());
    }
    // The body is a solid sphere on a direct child that shares the runner's layer; triggers and
    // other layers are ignored. If several match, the last one stays.
    for (engine::Transform* child : self.children())
        if (auto* sphere = child->gameObject().GetComponent<engine::SphereCollider>();
            sphere && !sphere->isTrigger() && child->gameObject().layer() == runner.gameObject().layer()) {
            view.bodyRadius = sphere->radius() * std::fabs(child->lossyScale().x);
            view.bodyHeight = child->position().y + sphere->center().y;
        }
}

}  // namespace

TrackView ReadTrackView(engine::World& world, float horizon) {
    SceneContents scene;
    for (engine::Scene* loaded : world.loadedScenes())
        for (engine::GameObject* root : loaded->GetRootGameObjects()) scene.Visit(*root);

    TrackView view;
    view.phase = PhaseOf(scene);
    // Buttons are read before the check for a runner, so end panels can still be pressed in a
    // scene that has none.
    for (engine::Button* button : scene.buttons) {
        if (!button->IsInteractable()) continue;
        auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // The middle of two opposite corners is the centre, whatever the button's pivot.
        Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        view.buttons.emplace_back(button->gameObject().name(), engine::Vec2(centre.x, centre.y));
    }
    if (!scene.runner) return view;
    RunnerView runner;
    ReadRunner(*scene.runner, scene.score, runner);
    view.runner = runner;

    // Without a level manager the level is null, and Build then samples the runner's current
    // spline alone.
    auto* level = scene.levels ? scene.levels->GetCurrentLevel<RunnerLevel>() : nullptr;
    TrackSamples track;
    track.Build(*scene.runner, level, horizon);
    auto add = [&](TrackItem item, const Vec3& at) {
        if (auto located = track.Locate(at)) {
            item.ahead = located->first;
            item.side = located->second;
            view.items.push_back(item);
        }
    };
    for (ColorBucketPickable* pickup : scene.pickups) {
        TrackItem item;
        item.kind = TrackItem::Kind::Pickup;
        item.color = pickup->BucketColor();
        item.halfWidth = HalfWidthOf(pickup->gameObject(), 0.35f);
        item.scoreGain = ScoreGainOf(pickup->gameObject());
        item.height = pickup->transform().position().y;
        // The object's own position places the pickup on the track, but the height comes from its
        // sphere when it has one, because PickReach compares the heights of sphere centres.
        if (auto* sphere = pickup->gameObject().GetComponentInChildren<engine::SphereCollider>())
            item.height = sphere->transform().position().y + sphere->center().y;
        add(item, pickup->transform().position());
    }
    for (ColorModifier* gate : scene.gates) {
        TrackItem item;
        item.kind = TrackItem::Kind::Gate;
        item.color = gate->colorToChangeTo;
        // Width and place come from the gate's trigger when it is set, since the trigger may sit
        // elsewhere than the gate's own transform.
        auto* trigger = gate->colliderScript.get();
        item.halfWidth = trigger ? HalfWidthOf(trigger->gameObject(), 0.95f) : 0.95f;
        add(item, trigger ? trigger->transform().position() : gate->transform().position());
    }
    for (ConstructionPlot* plot : scene.plots) {
        auto* box = plot->boxCollider.get();
        if (box && !box->IsEnabled()) continue;  // already knocked over
        TrackItem item;
        item.kind = TrackItem::Kind::Plot;
        item.halfWidth = box ? 0.5f * box->size().x * std::fabs(box->transform().lossyScale().x) : 0.45f;
        add(item, plot->transform().position());
    }
    for (ShapeBlocObstacle* block : scene.blocks) {
        if (block->HasBeenHit()) continue;
        TrackItem item;
        item.kind = TrackItem::Kind::Block;
        item.halfWidth = HalfWidthOf(block->gameObject(), 0.45f);
        // The block's score sits on the block or on its obstacle.
        const engine::GameObject& holder =
            ScoreGainOf(block->gameObject()) != 0 || ScoreMultiplierOf(block->gameObject()) != 1
                ? block->gameObject()
                : (block->transform().parent() ? block->transform().parent()->gameObject()
                                               : block->gameObject());
        // A block with a gain of 0 and a factor of 1 hands over to its parent. If the parent has
        // no scorables either, the same neutral values come back and the block is worth nothing.
        item.scoreGain = ScoreGainOf(holder);
        item.scoreMultiplier = ScoreMultiplierOf(holder);
        add(item, block->transform().position());
    }
    for (RopeCreator* rope : scene.ropes) {
        TrackItem item;
        item.kind = TrackItem::Kind::Rope;
        item.halfWidth = 2.5f;
        add(item, rope->transform().position());
    }
    // ChooseOffset depends on this order twice: it stops at the first item beyond its reach, and
    // it carries buckets and score from near items to far ones. Items at equal distance may come
    // in any order.
    std::sort(view.items.begin(), view.items.end(),
              [](const TrackItem& a, const TrackItem& b) { return a.ahead < b.ahead; });
    return view;
}

}  // namespace app

/*
 * Turns a fresh snapshot of the scene into at most one finger event per frame. BeforeFrame picks
 * the action by game phase: a first press, steering, rope balancing or a tap on a panel button.
 * While steering, ChooseOffset plays out each candidate offset against the items ahead, and Steer
 * converts the gap to the winner into pixels of drag. Press, DragTo and Release keep held_ and
 * finger_ in step with the events pushed, and later frames decide from them. A tap takes two
 * calls, linked by tapPending_.
 */
#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/track_view.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace app {

namespace {

// How far ahead the bot looks: far for planning gates and ropes, nearer for what it can hit.
constexpr float kViewHorizon = 45;
constexpr float kHitHorizon = 14;
constexpr float kCandidateStep = 0.1f;
// Keeps the finger off the screen's edges, where a person's finger would run out of glass.
constexpr float kEdgeMargin = 24;

struct Buckets {
    int left = 0;
    int right = 0;
    Colors leftColor = Colors::Yellow;
    Colors rightColor = Colors::Yellow;
};

// Weight difference above `tolerance`: what the bot tries to keep at 0.
float Imbalance(const Buckets& b, float tolerance) {
    return std::max(0.f, std::fabs(static_cast<float>(b.right - b.left)) - tolerance);
}

// The difference the pickups of `view` beyond `from` would leave if the runner took them all.
float ProjectedDifference(const TrackView& view, float from, const Buckets& b) {
    int left = b.left, right = b.right;
    for (const TrackItem& item : view.items) {
        if (item.kind != TrackItem::Kind::Pickup || item.ahead <= from) continue;
        left += item.color == b.leftColor;
        right += item.color == b.rightColor;
    }
    return std::fabs(static_cast<float>(right - left));
}

// Sideways distance within which the runner's sphere touches a pickup's, with a little margin.
float PickReach(const RunnerView& runner, const TrackItem& pickup) {
    const float touch = runner.bodyRadius + pickup.halfWidth;
    const float dy = pickup.height - runner.bodyHeight;
    // Pythagoras takes the height gap out of the touching distance: radii 0.3 and 0.35 with a gap
    // of 0.25 leave 0.6, less the margin 0.55. A gap larger than both radii together gives -0.05,
    // which no distance is below, so the pickup counts as missed.
    return std::sqrt(std::max(0.f, touch * touch - dy * dy)) - 0.05f;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplaySettings settings) : settings_(settings) {}

void AutoplayBot::BeforeFrame(engine::World& world) {
    auto* input = world.Get<engine::Input>();
    if (!input) return;
    // The release goes out before the scene is read, so the tap ends on this call even if its
    // press has already changed the phase.
    if (tapPending_) {  // the second half of a button tap
        tapPending_ = false;
        Release(world);
        return;
    }
    TrackView view = ReadTrackView(world, kViewHorizon);
    const int phase = static_cast<int>(view.phase);
    if (phase != lastPhase_ && (view.phase == GamePhase::Win || view.phase == GamePhase::Lose)) ++endedRuns_;
    // Zero on the first frame of a phase. lastPhase_ starts at -1, which equals no phase, so the
    // very first frame counts as a change too.
    phaseFrames_ = phase == lastPhase_ ? phaseFrames_ + 1 : 0;
    lastPhase_ = phase;
    const float w = static_cast<float>(input->screenWidth());
    const float h = static_cast<float>(input->screenHeight());

    switch (view.phase) {
        case GamePhase::Start:
            // The press that starts the run; it is kept for steering.
            if (!held_ && phaseFrames_ >= 2) Press(world, {w * 0.5f, h * 0.3f});
            break;
        case GamePhase::Playing:
            if (!view.runner) break;
            if (view.runner->onRope)
                Balance(world, *view.runner);
            else
                Steer(world, view, *view.runner);
            break;
        case GamePhase::Win:
        case GamePhase::Lose:
            if (held_)
                Release(world);
            else if (settings_.pressPanelButtons && phaseFrames_ >= settings_.panelPauseFrames)
                PressPanelButton(world, view);
            break;
        case GamePhase::None:
            if (held_) Release(world);
            break;
    }
}

float AutoplayBot::ChooseOffset(const TrackView& view, const RunnerView& runner) const {
    float ropeAhead = std::numeric_limits<float>::infinity();
    for (const TrackItem& item : view.items)
        if (item.kind == TrackItem::Kind::Rope && item.ahead > 0) ropeAhead = std::min(ropeAhead, item.ahead);
    // Before a rope every unit of difference pulls; elsewhere only a large one makes the runner sweat.
    const float tolerance = ropeAhead < kViewHorizon ? 0.f : 4.f;
    const Buckets start{runner.leftWeight, runner.rightWeight, runner.leftColor, runner.rightColor};

    // Treats the runner as already at `offset` and staying there past all the items; the time
    // needed to get across is not modelled. Buckets and score carry over, so what a near item
    // changes affects the value of a farther one.
    auto evaluate = [&](float offset) {
        Buckets b = start;
        float value = 0;
        float score = runner.score;
        for (const TrackItem& item : view.items) {
            if (item.ahead < 0.3f) continue;  // too close to change
            // Leaves the whole loop, which relies on the items being sorted by distance.
            if (item.ahead > kHitHorizon) break;
            const float nearness = item.ahead < 6 ? 1.f : 0.5f;
            const float before = Imbalance(b, tolerance);
            switch (item.kind) {
                case TrackItem::Kind::Pickup:
                    if (std::fabs(item.side - offset) < PickReach(runner, item)) {
                        b.left += item.color == b.leftColor;
                        b.right += item.color == b.rightColor;
                        score += item.scoreGain;
                        // With weights 5 and 9 and tolerance 4, a near pickup of gain 1 is worth
                        // 1.1 on the left, but -1.9 on the right, where the imbalance grows from 0
                        // to 1. The 0.1 makes a harmless pickup without gain still worth taking.
                        value += nearness * (item.scoreGain + 0.1f - 3 * (Imbalance(b, tolerance) - before));
                    }
                    break;
                case TrackItem::Kind::Gate: {
                    const float reach = item.halfWidth + 0.25f;
                    const bool leftIn = std::fabs(offset + runner.leftBucketSide - item.side) < reach;
                    const bool rightIn = std::fabs(offset + runner.rightBucketSide - item.side) < reach;
                    if (!leftIn && !rightIn) break;
                    Buckets after = b;
                    if (leftIn) after.leftColor = item.color;
                    if (rightIn) after.rightColor = item.color;
                    // A gate is judged by the difference later pickups would leave with and
                    // without its colour change. If that falls from 6 to 1, `worse` is -5 and a
                    // near gate adds 3.
                    const float worse = ProjectedDifference(view, item.ahead, after) -
                                        ProjectedDifference(view, item.ahead, b);
                    value -= nearness * 0.6f * worse;
                    b = after;
                    break;
                }
                case TrackItem::Kind::Plot:
                    if (std::fabs(item.side - offset) < runner.bodyRadius + item.halfWidth + 0.05f) {
                        b.left = std::max(0, b.left - 5);
                        b.right = std::max(0, b.right - 5);
                        // A plot can help, because a bucket stops at 0: weights 3 and 9 become 0
                        // and 4, the difference drops from 6 to 4, and a near plot is worth -2 + 6
                        // = 4.
                        value += nearness * (-2.f - 3 * (Imbalance(b, tolerance) - before));
                    }
                    break;
                case TrackItem::Kind::Block:
                    if (std::fabs(item.side - offset) < runner.poleHalfLength + item.halfWidth + 0.05f) {
                        // The factor acts on the score simulated so far: at 10, a factor of 2
                        // gains 10, which makes a near block worth 2.5. A negative score counts as
                        // 0, otherwise a factor below 1 would look like a gain.
                        const float gain = item.scoreGain + (item.scoreMultiplier - 1) * std::max(score, 0.f);
                        score += gain;
                        value += nearness * (0.5f * gain - 2.5f);
                    }
                    break;
                case TrackItem::Kind::Rope:
                    break;
            }
        }
        // A little laziness and a taste for the middle break ties without changing choices.
        return value - 0.05f * std::fabs(offset - runner.offset) - 0.01f * std::fabs(offset);
    };

    float best = runner.offset;
    float bestValue = -std::numeric_limits<float>::infinity();
    // The small allowance lets the last step reach maxOffset despite rounding in the running sum;
    // the clamp at the end takes back any overshoot.
    for (float offset = runner.minOffset; offset <= runner.maxOffset + 1e-4f; offset += kCandidateStep) {
        const float value = evaluate(offset);
        if (value > bestValue + 1e-5f) {
            bestValue = value;
            best = offset;
        }
    }
    return std::clamp(best, runner.minOffset, runner.maxOffset);
}

void AutoplayBot::Steer(engine::World& world, const TrackView& view, const RunnerView& runner) {
    auto* input = world.Get<engine::Input>();
    const float w = static_cast<float>(input->screenWidth());
    const float h = static_cast<float>(input->screenHeight());
    targetOffset_ = ChooseOffset(view, runner);
    const float dt = world.time().deltaTime > 0 ? world.time().deltaTime : 1.f / 60.f;
    const float perPixel = runner.sideSpeed * dt;
    // At a side speed of 5 and 1/60 s, a pixel moves the runner about 0.083, so a gap of 1 unit
    // takes 12 pixels and a limit of 36 covers 3 units.
    float drag = perPixel > 0 ? (targetOffset_ - runner.offset) / perPixel : 0;
    drag = std::clamp(drag, -settings_.maxDragPerFrame, settings_.maxDragPerFrame);
    if (!held_) {
        // Land where there is room to drag toward the target.
        Press(world, {drag >= 0 ? w * 0.3f : w * 0.7f, h * 0.3f});
        return;
    }
    if (std::fabs(drag) < 0.5f) return;
    const float to = finger_.x + drag;
    if (to < kEdgeMargin || to > w - kEdgeMargin) {
        Release(world);  // out of glass: lift, and land again next frame
        return;
    }
    DragTo(world, {to, finger_.y});
}

void AutoplayBot::Balance(engine::World& world, const RunnerView& runner) {
    auto* input = world.Get<engine::Input>();
    const float w = static_cast<float>(input->screenWidth());
    const float h = static_cast<float>(input->screenHeight());
    // This frame's physics step pulls first; then a held finger pushes: a drag to the right takes
    // tilt off, a still finger adds it.
    const float pulled =
        runner.tilt + runner.ropeAttraction * runner.attractScale * world.time().fixedDeltaTime;
    const float push = runner.userForce;
    if (!held_) {
        // A push helps once the tilt exceeds half of it: with a push of 10, a tilt of 7 can become
        // 3, but 4 would become 6 the other way. The next call picks the direction.
        if (std::fabs(pulled) > 0.5f * push) Press(world, {w * 0.25f, h * 0.3f});
        return;
    }
    const float right = std::fabs(pulled - push);
    const float still = std::fabs(pulled + push);
    const float lifted = std::fabs(pulled);
    // With a push of 10, a tilt of 8 gives 2, 18 and 8, so the finger drags; -8 gives 18, 2 and 8,
    // so it stays still; 3 gives 7, 13 and 3, so it lifts. Ties go to lifting.
    if (lifted <= right && lifted <= still) {
        Release(world);
    } else if (right < still) {
        // Balancing drags go to the right, so the finger creeps toward that edge; after lifting
        // there, the next press starts again at a quarter of the width.
        if (finger_.x + 2 > w - kEdgeMargin)
            Release(world);
        else
            DragTo(world, {finger_.x + 2, finger_.y});
    }
    // Otherwise the finger stays still, which pushes the tilt up.
}

void AutoplayBot::PressPanelButton(engine::World& world, const TrackView& view) {
    if (view.buttons.empty()) return;
    auto pick = view.buttons.front();
    for (const char* wanted : {"Next", "Retry"}) {
        auto it = std::find_if(view.buttons.begin(), view.buttons.end(),
                               [&](const auto& b) { return b.first.find(wanted) != std::string::npos; });
        if (it != view.buttons.end()) {
            pick = *it;
            break;
        }
    }
    Press(world, pick.second);
    tapPending_ = true;
    // Restarts the pause, so a panel that stays up gets its next press after another full wait.
    phaseFrames_ = 0;
}

void AutoplayBot::Press(engine::World& world, engine::Vec2 at) {
    world.Get<engine::Input>()->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), at);
    finger_ = at;
    held_ = true;
}

void AutoplayBot::DragTo(engine::World& world, engine::Vec2 to) {
    world.Get<engine::Input>()->PushContact(engine::ContactAction::Move, engine::ContactSource::Mouse(), to);
    finger_ = to;
}

void AutoplayBot::Release(engine::World& world) {
    world.Get<engine::Input>()->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse(),
                                            finger_);
    held_ = false;
}

}  // namespace app

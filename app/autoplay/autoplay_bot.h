// A player made of code. Before each frame it reads the scene (track_view.h), decides where the
// runner should be, and moves one virtual finger in screen pixels to get it there, through the same
// input facade the window and the input scripts feed: presses, drags and releases, nothing else.
//
// It starts every run with a press, steers toward pickups that keep its buckets balanced, avoids
// construction plots and blocks when they would hurt, takes the gates that help, drags against the
// tilt on a rope, and (when asked) presses the end panels' buttons to go on to the next run.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app {

struct TrackView;
struct RunnerView;

struct AutoplaySettings {
    // Press the win panel's next button (or the lose panel's retry button) after a pause; a bot
    // that plays one level for a verification leaves this off.
    bool pressPanelButtons = true;
    // Frames to wait on an end panel before pressing its button.
    int panelPauseFrames = 90;
    // Largest drag of one frame, in pixels: a quick but human finger.
    float maxDragPerFrame = 36;
};

class AutoplayBot {
public:
    explicit AutoplayBot(AutoplaySettings settings = {});

    // Pushes the pointer events of the frame about to run into the World's input.
    void BeforeFrame(engine::World& world);

    // The sideways offset the bot last steered toward (for tests and diagnostics).
    float targetOffset() const { return targetOffset_; }
    // Runs that have reached the win or the lose phase since the bot started.
    int endedRuns() const { return endedRuns_; }

private:
    void Steer(engine::World& world, const TrackView& view, const RunnerView& runner);
    void Balance(engine::World& world, const RunnerView& runner);
    void PressPanelButton(engine::World& world, const TrackView& view);
    float ChooseOffset(const TrackView& view, const RunnerView& runner) const;

    void Press(engine::World& world, engine::Vec2 at);
    void DragTo(engine::World& world, engine::Vec2 to);
    void Release(engine::World& world);

    AutoplaySettings settings_;
    bool held_ = false;
    engine::Vec2 finger_{0, 0};
    int phaseFrames_ = 0;
    int lastPhase_ = -1;
    bool tapPending_ = false;
    float targetOffset_ = 0;
    int endedRuns_ = 0;
};

}  // namespace app

// Runs an AutoplayBot as the first subsystem of a World, so that the presses and drags it decides
// before each frame are read by that same frame's input phase, in a window as in a headless run.
#pragma once

#include "app/autoplay/autoplay_bot.h"
#include "engine/core/subsystem.h"

namespace app {

class AutoplayDriver : public engine::Subsystem {
public:
    AutoplayDriver(engine::World& world, AutoplaySettings settings) : world_(world), bot_(settings) {}

    void ReadInput() override { bot_.BeforeFrame(world_); }
    const AutoplayBot& bot() const { return bot_; }

private:
    engine::World& world_;
    AutoplayBot bot_;
};

}  // namespace app

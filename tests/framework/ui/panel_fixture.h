// A world with the tween system, a state machine of four game states (start -> playing -> win or
// lose -> start, and win -> win) and helpers that build state-bound panels as a scene file would.
#pragma once

#include <string>
#include <vector>

#include "framework/state/game_state.h"
#include "framework/state/state_machine.h"
#include "framework/ui/game_state_ui_panel.h"
#include "framework/ui_animation/animation_fixture.h"
#include "framework/ui_animation/ui_scale.h"

namespace ui_testing {

class PanelTest : public ui_animation_testing::AnimationTest {
protected:
    PanelTest();

    // A panel linked to `states`, with a one-second linear scale to 2 on a child when `animated`.
    // Built inactive and activated at once, so its parts are created together.
    Quorvix::Framework::GameStateUIPanel* MakePanel(std::vector<Quorvix::Framework::GameState*> states,
                                                    bool animated = true, const std::string& name = "Panel");
    // The scale of the panel's animated child.
    float Scale(const Quorvix::Framework::GameStateUIPanel& panel) const;
    bool Shown(const Quorvix::Framework::GameStateUIPanel& panel) const;
    bool Go(Quorvix::Framework::GameState* state) { return machine->ChangeState(state); }

    Quorvix::Framework::StateMachine* machine = nullptr;
    Quorvix::Framework::GameState* start = nullptr;
    Quorvix::Framework::GameState* playing = nullptr;
    Quorvix::Framework::GameState* win = nullptr;
    Quorvix::Framework::GameState* lose = nullptr;
};

}  // namespace ui_testing

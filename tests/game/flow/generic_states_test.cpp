// The general phase states, as a simple game uses them without the runner's subclasses: a press
// in the start phase begins play, the first press while playing wins.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/setup/standard_subsystems.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/state/state_machine.h"
#include "framework/state/state_transition.h"
#include "game/flow/lose_game_state.h"
#include "game/flow/main_gameflow_manager.h"
#include "game/flow/playing_game_state.h"
#include "game/flow/start_game_state.h"
#include "game/flow/win_game_state.h"
#include "modules/reset/resetable_manager.h"

namespace {

using Quorvix::Framework::GameState;
using Quorvix::Framework::StateTransition;

// Builds the four general states below one flow object and links them: start leads to playing,
// playing to win or lose, and both of those back to start. Resets is the only manager listed.
struct GenericFlow {
    GenericFlow() {
        engine::SubsystemOptions options;
        options.dataDir = testing::TempDir();
        engine::InstallStandardSubsystems(world, options);
        world.CreateObject("GameInstance")->AddComponent<Quorvix::Framework::GameInstance>();
        auto* resets = world.CreateObject("Resets")->AddComponent<Quorvix::Modules::ResetableManager>();
        auto* flowObject = world.CreateObject("Gameflow");
        // Inactive while the states, transitions and references are put together, so the state
        // machine does not become active on a half-built graph.
        flowObject->SetActive(false);
        start = State<StartGameState>(*flowObject, "Start");
        playing = State<PlayingGameState>(*flowObject, "Playing");
        win = State<WinGameState>(*flowObject, "Win");
        lose = State<LoseGameState>(*flowObject, "Lose");
        Transition(*start, *playing);
        Transition(*playing, *win);
        Transition(*playing, *lose);
        Transition(*win, *start);
        Transition(*lose, *start);
        flowObject->AddComponent<Quorvix::Framework::StateMachine>();
        flow = flowObject->AddComponent<MainGameflowManager>();
        flow->managers.emplace_back(resets);
        flow->startState.Reset(start);
        flowObject->SetActive(true);
        input = world.Get<engine::Input>();
        // One frame lets the flow enter its start state before a test sends any input.
        Frames(1);
    }
    template <class T>
    T* State(engine::GameObject& parent, const std::string& name) {
        return world.CreateObject(name, &parent.transform())->AddComponent<T>();
    }
    // A transition is a component on the state it leaves, so a state with two ways out, such as
    // playing, carries two of them.
    void Transition(GameState& from, GameState& to) {
        from.gameObject().AddComponent<StateTransition>()->targetState.Reset(&to);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    // One press of one frame, then a frame without it.
    void Tap() {
        // The contact is pushed before the frame that should see it. The second frame, with the
        // contact lifted, makes the next tap count as a new press.
        input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(),
                           engine::Vec2(100, 100));
        Frames(1);
        input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
        Frames(1);
    }
    GameState* Current() const { return flow->CurrentState(); }

    // No level manager is listed: the flow reports that it loads no level.
    Quorvix::Debug::ScopedCapture debug;
    // Declared after the debug capture and so destroyed before it, which keeps messages from the
    // world's teardown captured too.
    engine::World world;
    MainGameflowManager* flow = nullptr;
    engine::Input* input = nullptr;
    StartGameState* start = nullptr;
    PlayingGameState* playing = nullptr;
    WinGameState* win = nullptr;
    LoseGameState* lose = nullptr;
};

TEST(GenericPlayingGameState, NothingHappensWithoutAPress) {
    GenericFlow s;
    ASSERT_EQ(s.Current(), s.start);
    // Enters the playing state without a press, so none is left over that could count as the
    // winning one.
    ASSERT_TRUE(s.flow->SwitchGameState<PlayingGameState>());
    s.Frames(120);
    EXPECT_EQ(s.Current(), s.playing);
}

TEST(GenericPlayingGameState, OnePressBeginsPlayAndTheNextOneWins) {
    GenericFlow s;
    // The press that leaves the start state is still down when playing is entered. It must be used
    // up there, or this one tap would run through two phases.
    s.Tap();
    EXPECT_EQ(s.Current(), s.playing) << "the press that began play also counted as the winning one";
    // Half a second without input shows that the win is not merely delayed.
    s.Frames(30);
    EXPECT_EQ(s.Current(), s.playing);
    s.Tap();
    EXPECT_EQ(s.Current(), s.win);
    s.Tap();
    EXPECT_EQ(s.Current(), s.win) << "the win state waits for its buttons, not for a press";
}

TEST(GenericPlayingGameState, ARoundAfterAWinStartsAgainWithOnePressPerPhase) {
    GenericFlow s;
    s.Tap();
    s.Tap();
    ASSERT_EQ(s.Current(), s.win);
    // Goes back to the start by a direct switch, because the win state does not react to presses.
    ASSERT_TRUE(s.flow->SwitchGameState<StartGameState>());
    // Every state has had its first frame by now: one press must still move one phase only.
    s.Tap();
    EXPECT_EQ(s.Current(), s.playing);
    s.Tap();
    EXPECT_EQ(s.Current(), s.win);
}

TEST(GenericPlayingGameState, PlayingIsLeftForTheLoseStateWithoutAPress) {
    GenericFlow s;
    s.Tap();
    ASSERT_EQ(s.Current(), s.playing);
    // The lose state is reached by an explicit switch only; the single press so far began play.
    ASSERT_TRUE(s.flow->SwitchGameState<LoseGameState>());
    // If the playing state still listened after being left, this press would switch the flow to
    // the win state.
    s.Tap();
    EXPECT_EQ(s.Current(), s.lose) << "a press in the lose state is not the playing state's";
}

}  // namespace

/*
 * Feeds mouse contacts to a RunnerPlayerController and checks which moves it asks of its
 * character. A recording runner stores each requested distance, so the tests read the controller's
 * output without any movement taking place. Each step pushes a contact, runs a world frame so the
 * input takes it in, and then calls MoveInputs by hand as the playing state would. The order
 * matters, because the controller compares the pointer with the position it remembers from its
 * previous call. Frames run without that call stand for the time when the game is not in its
 * playing state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/setup/standard_subsystems.h"
#include "framework/control/main_controllers.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/state/game_state.h"
#include "framework/state/state_machine.h"
#include "game/character/runner_character.h"
#include "game/controllers/runner_player_controller.h"
#include "game/flow/main_gameflow_manager.h"

namespace {

// A runner that records the moves it is asked for instead of making them.
class MoveRecordingRunner : public RunnerCharacter {
    ENGINE_OBJECT(MoveRecordingRunner, RunnerCharacter)
    void Move(const engine::Vec3& distance) override { moves.push_back(distance); }
    std::vector<engine::Vec3> moves;
};

// A minimal world with a game instance, a controller, a character and a flow manager. The flag
// chooses between the recording runner and a plain MainCharacter; in the second case runner stays
// null and must not be used.
struct ControllerScene {
    explicit ControllerScene(bool runnerCharacter) {
        engine::SubsystemOptions options;
        // Sends whatever the subsystems store to the test's temporary directory, away from real
        // game data.
        options.dataDir = testing::TempDir();
        engine::InstallStandardSubsystems(world, options);
        world.CreateObject("GameInstance")->AddComponent<Quorvix::Framework::GameInstance>();
        auto* controllerObject = world.CreateObject("Controller");
        controller = controllerObject->AddComponent<RunnerPlayerController>();
        auto* characterObject = world.CreateObject("Runner");
        if (runnerCharacter)
            runner = characterObject->AddComponent<MoveRecordingRunner>();
        else
            controller->controlledCharacter.Reset(characterObject->AddComponent<MainCharacter>());
        if (runner) controller->controlledCharacter.Reset(runner);
        auto* flowObject = world.CreateObject("Gameflow");
        // The flow object is kept inactive until its controller and start state are set, so its
        // components first become active with both references in place.
        flowObject->SetActive(false);
        auto* start = world.CreateObject("Start", &flowObject->transform())
                          ->AddComponent<Quorvix::Framework::StartGameStateBase>();
        flowObject->AddComponent<Quorvix::Framework::StateMachine>();
        flow = flowObject->AddComponent<MainGameflowManager>();
        flow->playerController.Reset(controller);
        flow->startState.Reset(start);
        flowObject->SetActive(true);
        input = world.Get<engine::Input>();
    }
    // One frame with the pointer event, then the playing state's call.
    void Frame(engine::ContactAction action, engine::Vec2 position) {
        input->PushContact(action, engine::ContactSource::Mouse(), position);
        world.RunFrame(1 / 60.f);
        // Called after the world's frame, so that it sees the contact pushed for this frame and
        // not the one before.
        controller->MoveInputs();
    }

    // Declared before the world and therefore destroyed after it, so messages reported while the
    // world is torn down are still captured.
    Quorvix::Debug::ScopedCapture debug;
    engine::World world;
    RunnerPlayerController* controller = nullptr;
    MoveRecordingRunner* runner = nullptr;
    MainGameflowManager* flow = nullptr;
    engine::Input* input = nullptr;
};

}  // namespace

ENGINE_DEFINE_TYPE(MoveRecordingRunner, "MoveRecordingRunner") {}

TEST(RunnerPlayerController, PassesTheMovementSinceThePreviousFrameNotSinceThePress) {
    ControllerScene s(true);
    s.Frame(engine::ContactAction::Down, {100, 200});
    EXPECT_TRUE(s.runner->moves.empty()) << "the press's first frame moves nothing";
    s.Frame(engine::ContactAction::Move, {130, 200});
    s.Frame(engine::ContactAction::Move, {125, 210});
    ASSERT_EQ(s.runner->moves.size(), 2u);
    EXPECT_EQ(s.runner->moves[0], engine::Vec3(30, 0, 0));
    // From (130, 200) to (125, 210) is (-5, 10). Measured from the press at (100, 200) it would
    // have been (25, 10).
    EXPECT_EQ(s.runner->moves[1], engine::Vec3(-5, 10, 0));
    EXPECT_EQ(s.controller->distance, engine::Vec3(-5, 10, 0));

    s.input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
    s.world.RunFrame(1 / 60.f);
    s.controller->MoveInputs();
    EXPECT_EQ(s.runner->moves.size(), 2u) << "no move without a finger";
    // A new press far away starts without a jump.
    s.Frame(engine::ContactAction::Down, {400, 50});
    s.Frame(engine::ContactAction::Move, {402, 50});
    ASSERT_EQ(s.runner->moves.size(), 3u);
    EXPECT_EQ(s.runner->moves[2], engine::Vec3(2, 0, 0));
}

TEST(RunnerPlayerController, APressHeldFromBeforeTheFirstCallStartsWithoutAJump) {
    ControllerScene s(true);
    // The press that starts a run goes down before the playing state calls MoveInputs.
    s.input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), engine::Vec2(300, 400));
    // This frame runs without MoveInputs, so the controller never sees the frame in which the
    // press begins.
    s.world.RunFrame(1 / 60.f);
    s.Frame(engine::ContactAction::Move, {300, 400});
    EXPECT_TRUE(s.runner->moves.empty()) << "the first call of a held press only records where it is";
    // The position recorded by the call before is now the base: 310 - 300 = 10.
    s.Frame(engine::ContactAction::Move, {310, 400});
    ASSERT_EQ(s.runner->moves.size(), 1u);
    EXPECT_EQ(s.runner->moves[0], engine::Vec3(10, 0, 0));
}

TEST(RunnerPlayerController, APressAfterCallsStoppedStartsWithoutAJumpEvenIfItsFirstFrameWasMissed) {
    ControllerScene s(true);
    s.Frame(engine::ContactAction::Down, {100, 200});
    s.Frame(engine::ContactAction::Move, {110, 200});
    ASSERT_EQ(s.runner->moves.size(), 1u);
    // The playing state is left with the finger down: no calls while it lifts and presses again.
    s.input->PushContact(engine::ContactAction::Up, engine::ContactSource::Mouse());
    s.world.RunFrame(1 / 60.f);
    s.input->PushContact(engine::ContactAction::Down, engine::ContactSource::Mouse(), engine::Vec2(400, 50));
    s.world.RunFrame(1 / 60.f);
    // The next run's first call sees a held press it never saw begin.
    s.Frame(engine::ContactAction::Move, {400, 50});
    EXPECT_EQ(s.runner->moves.size(), 1u) << "the first call after a gap only records where the press is";
    s.Frame(engine::ContactAction::Move, {404, 50});
    ASSERT_EQ(s.runner->moves.size(), 2u);
    EXPECT_EQ(s.runner->moves[1], engine::Vec3(4, 0, 0));
}

// A plain MainCharacter cannot take the runner's moves, so the controller clears its reference
// during the first frame. Later input must cope with the null reference.
TEST(RunnerPlayerController, ControlsNoCharacterWhenTheSceneCharacterIsNotARunner) {
    ControllerScene s(false);
    ASSERT_NE(s.controller->controlledCharacter.get(), nullptr);
    s.world.RunFrame(1 / 60.f);
    EXPECT_EQ(s.controller->controlledCharacter.get(), nullptr);
    s.Frame(engine::ContactAction::Down, {10, 10});
    s.Frame(engine::ContactAction::Move, {20, 10});  // held without a character: reported, no crash
}

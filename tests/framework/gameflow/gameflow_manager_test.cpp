/*
 * Runs a gameflow manager and its state machine in a small world and checks registration, state
 * lookup by type, state switching and the typed controller lookups. The fixture builds the whole
 * object tree under an inactive root, so a test can still fill in the manager's references.
 * Activating the root registers the manager with the game instance, and the lookups and switches
 * come after that.
 */
#include "framework/gameflow/gameflow_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/control/main_controllers.h"
#include "framework/core/game_instance.h"
#include "framework/support/recording.h"

using namespace Quorvix::Framework;
using namespace testing_support;

namespace {

// Adds nothing to its base; it exists so that lookups can tell a derived state from one of the
// exact type.
class MyStartState : public StartGameStateBase {
    ENGINE_OBJECT(MyStartState, StartGameStateBase)
};

}  // namespace

ENGINE_DEFINE_TYPE(MyStartState, "TestMyStartState") {}

namespace {

// A game instance, and a gameflow object holding the machine with states in this order:
// MyStartState (derived from the start marker), StartGameStateBase, PlayingGameStateBase.
class GameflowTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateObject("GameInstance")->AddComponent<GameInstance>();
        root = world.CreateObject("Gameflow");
        // Must come before the manager is added: the manager registers when its object becomes
        // active, and tests set startState or playerController ahead of that.
        root->SetActive(false);
        derivedStart = AddState<MyStartState>("DerivedStart");
        exactStart = AddState<StartGameStateBase>("ExactStart");
        playing = AddState<PlayingGameStateBase>("Playing");
        // The casts give both list elements the same type, without which the braced list cannot be
        // deduced.
        for (State* from : {static_cast<State*>(derivedStart), static_cast<State*>(exactStart)})
            from->gameObject().AddComponent<StateTransition>()->targetState.Reset(playing);
        gameflow = root->AddComponent<TestGameflowManager>();
        root->AddComponent<StateMachine>();
    }
    template <class T>
    T* AddState(const std::string& name) {
        // Each state sits on its own child of the root, and the order of these calls is the order
        // in which lookups meet the states.
        return world.CreateObject(name, &root->transform())->AddComponent<T>();
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    MyStartState* derivedStart = nullptr;
    StartGameStateBase* exactStart = nullptr;
    PlayingGameStateBase* playing = nullptr;
    TestGameflowManager* gameflow = nullptr;
};

TEST_F(GameflowTest, RegistersWithTheGameInstanceOnCreation) {
    EXPECT_EQ(GameInstance::GameflowMgr(), nullptr);
    root->SetActive(true);
    EXPECT_EQ(GameInstance::GameflowMgr(), gameflow);
    EXPECT_NE(gameflow->GameStateMachine(), nullptr);
}

TEST_F(GameflowTest, GameStateLookupIsASinglePass) {
    root->SetActive(true);
    // With true a derived type counts, so the first match in order wins even though an exact one
    // follows. With false derivedStart is passed over, and asking for GameState finds nothing
    // because no state is exactly that type.
    EXPECT_EQ(gameflow->GetGameState<StartGameStateBase>(true), derivedStart);
    EXPECT_EQ(gameflow->GetGameState<StartGameStateBase>(false), exactStart);
    EXPECT_EQ(gameflow->GetGameState<GameState>(true), derivedStart);
    EXPECT_EQ(gameflow->GetGameState<GameState>(false), nullptr);
    EXPECT_EQ(gameflow->GetGameState<WinGameStateBase>(), nullptr);
}

TEST_F(GameflowTest, EntersItsStartStateOnTheFirstFrameAndSwitchesByMarker) {
    gameflow->startState.Reset(exactStart);
    root->SetActive(true);
    // Activation alone enters no state; the first frame does. The switch further down takes effect
    // at once, without another frame.
    EXPECT_EQ(gameflow->CurrentState(), nullptr);
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(gameflow->CurrentState(), exactStart);
    EXPECT_TRUE(gameflow->SwitchGameState<PlayingGameStateBase>());
    EXPECT_EQ(gameflow->CurrentState(), playing);
    EXPECT_TRUE(playing->IsEnabled());
    EXPECT_FALSE(exactStart->IsEnabled());
}

TEST_F(GameflowTest, SwitchingToAMissingStateIsRefusedAndReported) {
    root->SetActive(true);
    gameflow->SwitchGameState<StartGameStateBase>(false);
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    EXPECT_FALSE(gameflow->SwitchGameState<WinGameStateBase>());
    // Two messages for one call: the failed lookup is reported first, then the null state is still
    // passed on to the transition, which reports it again and leaves the current state in place.
    EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Assert),
              (std::vector<std::string>{"Can't switch to a null game state.",
                                        "Can't transition to a null state."}));
    EXPECT_EQ(gameflow->CurrentState(), exactStart);
}

TEST_F(GameflowTest, ControllerLookupsAreTyped) {
    auto* pcObject = world.CreateObject("Player");
    auto* pc = pcObject->AddComponent<MainPlayerController>();
    auto* character = world.CreateObject("Character")->AddComponent<MainCharacter>();
    // The manager is given only the player controller; the character is tied to it through this
    // reference.
    pc->controlledCharacter.Reset(character);
    gameflow->playerController.Reset(pc);
    root->SetActive(true);

    EXPECT_EQ(GameInstance::GetPlayerController<MainPlayerController>(), pc);
    EXPECT_EQ(GameInstance::GetPlayerController<PlayerController>(), pc);
    EXPECT_EQ(GameInstance::GetCameraController(), nullptr);
    EXPECT_EQ(GameInstance::GetUIManager(), nullptr);
    EXPECT_EQ(GameInstance::GetCharacter<MainCharacter>(), character);
    EXPECT_EQ(pc->GetControlledCharacter<Character>(), character);
}

}  // namespace

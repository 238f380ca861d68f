/*
 * Builds the test world in stages, keeping objects inactive until they are fully wired. The
 * constructor leaves the game instance inactive so that tests can hang persistent managers below
 * it; Start then activates it and, unless told otherwise, builds the gameflow. States switched off
 * in the options leave their fixture pointers null.
 */
#include "services/support/services_fixture.h"

#include "engine/core/type_builder.h"
#include "engine/data/template.h"
#include "engine/prefs/preferences.h"
#include "framework/state/state_machine.h"

namespace services_testing {

using namespace Quorvix::Framework;

namespace {
// Index 1 gives an object "Level1" with a Level component whose levelIndex is 1, built in memory.
engine::TemplateRef LevelTemplate(int index) {
    engine::Json root = {{"name", "Level" + std::to_string(index)},
                         {"components", {{{"type", "Level"}, {"levelIndex", index}}}}};
    return std::make_shared<engine::Template>("level" + std::to_string(index) + ".template.json", root);
}
}  // namespace

ServicesFixture::ServicesFixture() {
    world.AddSubsystem<engine::Preferences>(data.path());
    instanceObject = world.CreateObject("GameInstance");
    // Deactivated before the component is added, so the instance doesn't come alive before its
    // children exist.
    instanceObject->SetActive(false);
    instanceObject->AddComponent<GameInstance>();
}

void ServicesFixture::Start(Options options) {
    instanceObject->SetActive(true);
    if (options.gameflow) CreateGameflow(options);
}

void ServicesFixture::CreateGameflow(Options options) {
    levels = world.CreateObject("LevelManager")->AddComponent<Quorvix::Modules::LevelManager>();
    levels->levelPrefabs = {LevelTemplate(0), LevelTemplate(1)};
    score = world.CreateObject("ScoreManager")->AddComponent<Quorvix::Modules::ScoreManager>();

    auto* go = world.CreateObject("Gameflow");
    go->SetActive(false);
    // The marker is a typed null pointer that is never dereferenced; it only tells the lambda
    // which component type T to add.
    auto state = [&](const char* name, auto* marker) -> GameState* {
        using T = std::remove_pointer_t<decltype(marker)>;
        return world.CreateObject(name, &go->transform())->AddComponent<T>();
    };
    GameState* start = state("Start", static_cast<StartGameStateBase*>(nullptr));
    if (options.playingState) playing = state("Playing", static_cast<PlayingGameStateBase*>(nullptr));
    if (options.winState) win = state("Win", static_cast<WinGameStateBase*>(nullptr));
    if (options.loseState) lose = state("Lose", static_cast<LoseGameStateBase*>(nullptr));
    gameflow = go->AddComponent<PlainGameflowManager>();
    gameflow->startState.Reset(start);
    gameflow->managers = {engine::Ref<Manager>(levels), engine::Ref<Manager>(score)};
    go->AddComponent<StateMachine>();
    // Activated last, once the start state, the managers and the state machine are all in place.
    go->SetActive(true);
}

}  // namespace services_testing

ENGINE_DEFINE_TYPE(services_testing::PlainGameflowManager, "ServicesTestPlainGameflowManager") {}

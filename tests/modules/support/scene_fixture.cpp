/*
 * Builds the gameflow object while it is switched off and activates it last, once its managers,
 * start state and state machine are in place.
 */
#include "modules/support/scene_fixture.h"

#include "engine/core/type_builder.h"
#include "framework/state/game_state.h"

namespace modules_testing {

PlainGameflowManager* SceneFixture::StartGameflow() {
    auto* go = world.CreateObject("Gameflow");
    go->SetActive(false);
    auto* start =
        world.CreateObject("Start", &go->transform())->AddComponent<Quorvix::Framework::StartGameStateBase>();
    auto* gm = go->AddComponent<PlainGameflowManager>();
    // The list is copied, so a manager added to the fixture later is not in it.
    gm->managers = managers;
    gm->startState.Reset(start);
    go->AddComponent<Quorvix::Framework::StateMachine>();
    go->SetActive(true);
    return gm;
}

}  // namespace modules_testing

ENGINE_DEFINE_TYPE(modules_testing::PlainGameflowManager, "TestPlainGameflowManager") {}

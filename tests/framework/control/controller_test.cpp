/*
 * Checks how a controller gets input actions from an InputActionSource: which handler an action
 * name reaches, and what happens when the source is replaced, removed or outlives the controller.
 * The test controllers register their handlers under string names and append to a list when
 * called, so each test compares that list with what it triggered. The fixture raises the source's
 * events directly, without any input device. The last tests cover the camera and character lookups
 * of the main controllers.
 */
#include "framework/control/controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "framework/control/action_handlers.h"
#include "framework/control/main_controllers.h"

using namespace Quorvix::Framework;

namespace {

// Mixes handlers that take just a callback context with near misses, to show that both the name
// and the parameters decide whether a handler is called.
class HandlingController : public PlayerController {
    ENGINE_OBJECT(HandlingController, PlayerController)
    std::vector<std::string> calls;
    int controlsChanged = 0;

protected:
    // Counted apart from calls, because a change of controls arrives through its own event on the
    // source and not through a named action.
    void OnControlsChanged(engine::InputActionSource&) override { ++controlsChanged; }

private:
    void OnFire(const engine::ActionCallbackContext& context) {
        calls.push_back("OnFire:" + context.actionName());
    }
    void OnJump() { calls.push_back("OnJump"); }
    void Onfire(const engine::ActionCallbackContext&) { calls.push_back("Onfire"); }
    void OnMove(const engine::ActionCallbackContext&, int) { calls.push_back("OnMove"); }
};

class DerivedHandlingController : public HandlingController {
    ENGINE_OBJECT(DerivedHandlingController, HandlingController)

private:
    // Takes the context by value where the base class handlers take a const reference; both forms
    // are expected to be called.
    void OnDash(engine::ActionCallbackContext context) { calls.push_back("OnDash:" + context.actionName()); }
};

}  // namespace

// The string is what an action is matched against: "On" plus the action name, with case kept, so
// "Fire" gives OnFire and "fire" gives Onfire. OnJump and OnMove are registered too, so that their
// absence from the calls comes from their parameters and not from a missing entry.
ENGINE_DEFINE_TYPE(HandlingController, "TestHandlingController") {
    ActionHandlers::Add("OnFire", &HandlingController::OnFire);
    ActionHandlers::Add("OnJump", &HandlingController::OnJump);
    ActionHandlers::Add("Onfire", &HandlingController::Onfire);
    ActionHandlers::Add("OnMove", &HandlingController::OnMove);
}
// Only OnDash is added here, so OnFire has to be found through the base type's registration.
ENGINE_DEFINE_TYPE(DerivedHandlingController, "TestDerivedHandlingController") {
    ActionHandlers::Add("OnDash", &DerivedHandlingController::OnDash);
}

namespace {

class ControllerTest : public ::testing::Test {
protected:
    engine::InputActionSource* MakeSource(const std::string& name) {
        return world.CreateObject(name)->AddComponent<engine::InputActionSource>();
    }
    // Raises the event at once, so a subscribed handler has run by the time this returns and the
    // tests need no frame in between.
    static void Trigger(engine::InputActionSource& source, const std::string& actionName) {
        engine::InputAction action;
        action.name = actionName;
        action.phase = engine::ActionPhase::Performed;
        source.onActionTriggered.Raise(engine::ActionCallbackContext(source, action, 0));
    }
    engine::World world;
};

TEST_F(ControllerTest, ActionsReachHandlersByExactNameAndSignature) {
    auto* source = MakeSource("Source");
    auto* go = world.CreateObject("Controller");
    // The source is set while the object is off, so it is already in place when the controller is
    // activated. The next test covers the other way, SetInputSource on an active controller.
    go->SetActive(false);
    auto* controller = go->AddComponent<HandlingController>();
    controller->inputSource.Reset(source);
    go->SetActive(true);

    for (const char* action : {"Fire", "Jump", "Move", "Unknown"}) Trigger(*source, action);
    // OnJump takes no context, Onfire is not "On" + "Fire", OnMove takes two parameters.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"OnFire:Fire"}));
    Trigger(*source, "fire");  // the name is taken exactly as it is
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"OnFire:Fire", "Onfire"}));
}

TEST_F(ControllerTest, HandlersOfBaseClassesAreFoundForSubclasses) {
    auto* source = MakeSource("Source");
    auto* controller = world.CreateObject("Controller")->AddComponent<DerivedHandlingController>();
    controller->SetInputSource(source);
    Trigger(*source, "Dash");
    Trigger(*source, "Fire");
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"OnDash:Dash", "OnFire:Fire"}));
}

TEST_F(ControllerTest, WritingTheSourceTwiceKeepsOnlyTheSecond) {
    auto* first = MakeSource("First");
    auto* second = MakeSource("Second");
    auto* controller = world.CreateObject("Controller")->AddComponent<HandlingController>();
    controller->SetInputSource(first);
    controller->SetInputSource(second);
    EXPECT_EQ(controller->InputSource(), second);
    // Both events of the old source are raised, since the controller listens to each and has to
    // let go of both.
    Trigger(*first, "Fire");
    first->onControlsChanged.Raise(*first);
    EXPECT_TRUE(controller->calls.empty());
    EXPECT_EQ(controller->controlsChanged, 0);
    Trigger(*second, "Fire");
    second->onControlsChanged.Raise(*second);
    EXPECT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->controlsChanged, 1);
    // A count of zero shows that the old subscription is really gone, not just ignored when an
    // action arrives.
    EXPECT_EQ(first->onActionTriggered.Count(), 0u);

    // Null detaches the controller, so the call count stays at the 1 left by the second source.
    controller->SetInputSource(nullptr);
    Trigger(*second, "Fire");
    EXPECT_EQ(controller->calls.size(), 1u);
}

TEST_F(ControllerTest, ADestroyedControllerIsNoLongerCalled) {
    auto* source = MakeSource("Source");
    auto* go = world.CreateObject("Controller");
    go->AddComponent<HandlingController>()->SetInputSource(source);
    world.Destroy(go);
    // A frame is run before the action is raised, so nothing is checked about actions that arrive
    // between Destroy and that frame.
    world.RunFrame(1 / 60.f);
    Trigger(*source, "Fire");  // must not reach the destroyed controller
    EXPECT_EQ(source->onActionTriggered.Count(), 0u);
}

TEST_F(ControllerTest, ASourceWithoutCodeEventsIsReportedByTheCheck) {
    auto* source = MakeSource("Source");
    source->SetNotificationMode(engine::ActionNotifications::PollOnly);
    auto* controller = world.CreateObject("Controller")->AddComponent<HandlingController>();
    // The field is set directly and Validate is called by hand, so the check is tested without
    // triggering any action.
    controller->inputSource.Reset(source);
    engine::ValidationReport report;
    controller->Validate(report);
    EXPECT_EQ(report.Problems().size(), 1u);
}

TEST_F(ControllerTest, CameraControllerFindsTheCameraOnItsObject) {
    auto* go = world.CreateObject("Camera");
    // Both components are added while the object is off, so the camera is already there when
    // activation reaches the controller.
    go->SetActive(false);
    auto* camera = go->AddComponent<engine::Camera>();
    auto* controller = go->AddComponent<MainCameraController>();
    go->SetActive(true);
    EXPECT_EQ(controller->ControlledCamera(), camera);
}

TEST_F(ControllerTest, ControlledCharacterLookupIsTyped) {
    auto* pc = world.CreateObject("Player")->AddComponent<MainPlayerController>();
    pc->controlledCharacter.Reset(world.CreateObject("Hero")->AddComponent<MainCharacter>());
    EXPECT_NE(pc->GetControlledCharacter<MainCharacter>(), nullptr);
    // Asking for a type the character doesn't have gives null, not a wrongly cast pointer.
    EXPECT_EQ(pc->GetControlledCharacter<HandlingController>(), nullptr);
}

}  // namespace

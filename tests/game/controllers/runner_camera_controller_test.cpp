// The shipped game scene hands out a runner camera controller driving the scene's camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "framework/core/game_instance.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/controllers/runner_camera_controller.h"

namespace {

// Loads the real scene file and asks the game instance for the controller by type, as game code
// would. An empty string from the loader means that no error occurred.
TEST(RunnerCameraController, TheGameSceneHandsOutTheRunnersCamera) {
    gamebar_testing::TestWorld t;
    const std::string scene = std::string(BR_SOURCE_DIR) + "/assets/scenes/game.scene.json";
    ASSERT_EQ(t.world.LoadSceneFileNow(scene), "");
    auto* controller = Quorvix::Framework::GameInstance::GetCameraController<RunnerCameraController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->ControlledCamera(), nullptr);
    // The controller and the camera it drives must sit on the same object, so moving that object
    // moves the view.
    EXPECT_EQ(&controller->ControlledCamera()->gameObject(), &controller->gameObject());
    EXPECT_EQ(controller->gameObject().name(), "Camera");
}

}  // namespace

/*
 * Checks how a camera carried by the runner reacts when the runner jumps sideways. The camera is a
 * child of the runner, so it would move along by the full jump; the test reads the view's own
 * offset and the local position that makes up the difference. Each case sets a share and a
 * smoothing time and gives the offsets allowed after one frame and after settling.
 */
#include "game/camera/side_follow_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/character/runner_character.h"
#include "game/flow/runner_scene_fixture.h"

using runner_testing::RunnerScene;

namespace {

struct CameraCase {
    const char* name;
    float followShare;
    float smoothTime;
    float afterOneFrameMax;  // the view's offset one frame after the runner jumped 2 units right
    float settled;           // and two seconds later
};

class SideFollowCameraCases : public testing::TestWithParam<CameraCase> {};

TEST_P(SideFollowCameraCases, TheViewGlidesAfterASidewaysJumpAndSettlesOnItsShare) {
    const CameraCase& c = GetParam();
    RunnerScene s;
    engine::GameObject* camera = s.world.CreateObject("Camera", &s.runner->transform());
    camera->transform().SetLocalPosition({0.5f, 7, -8});
    auto* follow = camera->AddComponent<SideFollowCamera>();
    follow->followShare = c.followShare;
    follow->smoothTime = c.smoothTime;
    s.Frames(1);

    s.follower->SetOffset({2, 0});
    s.Frames(1);
    EXPECT_LE(follow->ViewOffset(), c.afterOneFrameMax);
    // A view offset of 0 after the jump of 2 needs a local x of 0.5 + 0 - 2 = -1.5, and an offset
    // of 2 needs 0.5 again.
    EXPECT_NEAR(camera->transform().localPosition().x, 0.5f + follow->ViewOffset() - 2, 1e-5f)
        << "the camera takes back what the view has not caught up with";
    s.Frames(120);
    // The settled offset is the jump times the share: 2 * 0.6 = 1.2 in the first case.
    EXPECT_NEAR(follow->ViewOffset(), c.settled, 1e-2f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 7) << "only the sideways position changes";
}

INSTANTIATE_TEST_SUITE_P(Cases, SideFollowCameraCases,
                         testing::Values(CameraCase{"partOfTheWay", 0.6f, 0.25f, 0.1f, 1.2f},
                                         CameraCase{"fixedView", 0.0f, 0.25f, 0.0f, 0.0f},
                                         CameraCase{"noSmoothing", 1.0f, 0.0f, 2.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

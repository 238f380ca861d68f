// A follower moving its object along spline paths: speed, end of path, offset, teleports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "support/vec_near.h"

namespace {

using engine::SplineFollower;
using engine::SplinePath;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

using vec_test::ExpectNear;

// A world with paths and one follower whose notifications are counted.
struct Rig {
    // The path's object keeps its default transform, so the points given here can be read as world
    // positions in the expectations.
    SplinePath* MakePath(std::vector<Vec3> points, const char* name = "Track") {
        auto* path = world.CreateObject(name)->AddComponent<SplinePath>();
        path->SetPoints(std::move(points));
        return path;
    }
    // The listeners are added after SetSpline, so whatever placing the follower on its path
    // reports is left out of the counts. They capture this, so a Rig must stay where it was built,
    // and a second call would replace the follower the Rig remembers.
    SplineFollower* MakeFollower(SplinePath* path, float speed) {
        follower = world.CreateObject("Runner")->AddComponent<SplineFollower>();
        follower->followSpeed = speed;
        follower->SetSpline(path);
        follower->onMoved.Add([this] { ++moved; });
        follower->onEndReached.Add([this](double at) {
            ends.push_back(at);
            endFrames.push_back(world.time().frameCount);
        });
        return follower;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    engine::World world;
    SplineFollower* follower = nullptr;
    int moved = 0;
    std::vector<double> ends;
    // Runs parallel to ends: entry i is the frame count at which ends[i] was reported.
    std::vector<int64_t> endFrames;
};

struct ArrivalCase {
    const char* name;
    std::vector<Vec3> points;
    float speed;
};

TEST(SplineFollower, ReachesTheEndWithinOneFrameOfLengthOverSpeedAndSaysSoOnce) {
    const ArrivalCase cases[] = {
        {"straight, 10 units at 5 u/s", {{0, 0, 0}, {0, 0, 10}}, 5},
        {"curved, at 7 u/s", {{0, 0, 0}, {4, 0, 6}, {-3, 1, 14}, {2, 0, 25}}, 7},
        {"short and fast", {{0, 0, 0}, {1, 0, 0}}, 40},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        SplinePath* path = rig.MakePath(c.points);
        rig.MakeFollower(path, c.speed);
        const double seconds = path->Length() / c.speed;
        // Ten units at 5 units/s need 2 s, so 120 frames. One unit at 40 units/s needs 1.5 frames,
        // which rounds up to 2, since the end is only reached inside the second frame.
        const int framesNeeded = static_cast<int>(std::ceil(seconds / kFrame));
        // The 120 extra frames keep the follower standing at its end, so an end reported again on
        // a later frame would make the size check below fail.
        rig.Frames(framesNeeded + 120);
        ASSERT_EQ(rig.ends.size(), 1u);
        EXPECT_DOUBLE_EQ(rig.ends[0], 1.0);
        // One frame of slack, because the float frame time and the measured length can push the
        // arrival just over a frame border.
        EXPECT_LE(std::abs(rig.endFrames[0] - framesNeeded), 1) << "reached in frame " << rig.endFrames[0];
        EXPECT_EQ(rig.follower->GetPercent(), 1.0);
        ExpectNear(rig.follower->transform().position(), path->PositionAt(1), 1e-4f);
        // The count includes the frames after arrival: a follower that is still switched on writes
        // its pose even when it no longer advances.
        EXPECT_EQ(rig.moved, framesNeeded + 120);  // one pose written per frame while following
    }
}

TEST(SplineFollower, MovesAtItsSpeedAndFacesAlongThePath) {
    Rig rig;
    SplinePath* path = rig.MakePath({{0, 0, 0}, {10, 0, 0}});
    SplineFollower* f = rig.MakeFollower(path, 3);
    // Sixty frames are one second, so 3 units of the 10-unit path are covered, a fraction of 0.3.
    rig.Frames(60);
    EXPECT_NEAR(f->Distance(), 3, 1e-3);
    EXPECT_NEAR(f->GetPercent(), 0.3, 1e-4);
    ExpectNear(f->transform().position(), {3, 0, 0}, 1e-3f);
    ExpectNear(f->transform().forward(), {1, 0, 0}, 1e-4f);
    ExpectNear(f->transform().up(), {0, 1, 0}, 1e-4f);
}

TEST(SplineFollower, OffsetShiftsSidewaysAndUpInThePathsFrame) {
    Rig rig;
    SplinePath* path = rig.MakePath({{0, 0, 0}, {0, 0, 10}});
    // Speed 0 and no frames run in this test, so SetPercent and SetOffset must each write the pose
    // themselves, at once.
    SplineFollower* f = rig.MakeFollower(path, 0);
    f->SetPercent(0.5);
    f->SetOffset({1.5f, 0.25f});
    EXPECT_EQ(f->offset(), engine::Vec2(1.5f, 0.25f));
    ExpectNear(f->transform().position(), {1.5f, 0.25f, 5}, 1e-4f);  // right is +x, up is +y
    // Travelling along -x, the path's right is +z.
    SplinePath* back = rig.MakePath({{0, 0, 0}, {-10, 0, 0}}, "Back");
    f->SetSpline(back);
    f->SetPercent(0.5);
    // Half of the path is x = -5. The sideways offset of 1.5 now lands on z and the lift of 0.25
    // stays on y, so the offset set on the first path is kept and turned into the new path's
    // frame.
    ExpectNear(f->transform().position(), {-5, 0.25f, 1.5f}, 1e-4f);
}

TEST(SplineFollower, StandsStillWhileNotFollowing) {
    Rig rig;
    SplineFollower* f = rig.MakeFollower(rig.MakePath({{0, 0, 0}, {0, 0, 10}}), 5);
    f->follow = false;
    // Half a second passes with following off. It must neither move the object nor be made up
    // later.
    rig.Frames(30);
    EXPECT_EQ(f->GetPercent(), 0);
    EXPECT_EQ(rig.moved, 0);
    f->follow = true;
    rig.Frames(30);
    // Only the second 30 frames count: 0.5 s at 5 units/s is 2.5 of 10 units, a fraction of 0.25.
    // Had the idle time been counted, it would be 0.5.
    EXPECT_NEAR(f->GetPercent(), 0.25, 1e-4);
}

TEST(SplineFollower, SetPercentTeleportsAndDoesNotCountAsReachingTheEnd) {
    Rig rig;
    SplinePath* path = rig.MakePath({{0, 0, 0}, {0, 0, 10}});
    SplineFollower* f = rig.MakeFollower(path, 5);
    f->follow = false;
    f->SetPercent(1);
    // A teleport reports one move even though no frame has run.
    EXPECT_EQ(rig.moved, 1);
    ExpectNear(f->transform().position(), {0, 0, 10}, 1e-4f);
    f->follow = true;
    // Following is switched on while already standing at fraction 1. The end was not reached by
    // travelling, so no end is reported in these frames.
    rig.Frames(10);
    EXPECT_TRUE(rig.ends.empty());
    f->SetPercent(2);  // clamped
    EXPECT_EQ(f->GetPercent(), 1);
    {
        // The sink swallows what the refused NaN logs and lasts only for this block. The fraction
        // must stay at the last good value, 1.
        engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
        f->SetPercent(std::nan(""));
    }
    EXPECT_EQ(f->GetPercent(), 1);
}

// The runner's chain of tracks: each end hands the follower the next path from its start.
TEST(SplineFollower, AnEndListenerCanHandOverTheNextPath) {
    Rig rig;
    std::vector<SplinePath*> chain = {rig.MakePath({{0, 0, 0}, {0, 0, 2}}, "A"),
                                      rig.MakePath({{0, 0, 2}, {0, 0, 6}}, "B")};
    SplineFollower* f = rig.MakeFollower(chain[0], 4);
    size_t current = 0;
    // Runs inside the follower's own end notification, after the Rig's listener, which was added
    // first and so records each end before the path changes. SetPercent(0) is what puts the
    // follower on the start of the new path. At the end of B there is no next path and the
    // listener does nothing.
    f->onEndReached.Add([&](double) {
        if (current + 1 < chain.size()) {
            f->SetSpline(chain[++current]);
            f->SetPercent(0);
        }
    });
    rig.Frames(120);
    EXPECT_EQ(current, 1u);
    ASSERT_EQ(rig.ends.size(), 2u);
    // Path A is 2 units at 4 units/s, so it ends near frame 30. Path B is 4 units, 60 frames more,
    // so it ends near frame 90. The tolerance of one frame leaves no room for a pause at the
    // handover.
    EXPECT_NEAR(static_cast<double>(rig.endFrames[0]), 30, 1);
    EXPECT_NEAR(static_cast<double>(rig.endFrames[1]), 90, 1);
    ExpectNear(f->transform().position(), {0, 0, 6}, 1e-4f);
}

TEST(SplineFollower, NegativeSpeedRunsBackToTheStart) {
    Rig rig;
    SplineFollower* f = rig.MakeFollower(rig.MakePath({{0, 0, 0}, {0, 0, 3}}), -6);
    // Starts from the far end, since a negative speed has nowhere to go from fraction 0. Three
    // units at 6 units/s take 30 frames, and the 10 spare ones check that the arrival is reported
    // once, with 0 as the end reached.
    f->SetPercent(1);
    rig.Frames(40);
    ASSERT_EQ(rig.ends.size(), 1u);
    EXPECT_EQ(rig.ends[0], 0.0);
    EXPECT_EQ(f->GetPercent(), 0);
}

TEST(SplineFollower, APathOfFewerThanTwoPointsLeavesItStandingWithOneWarning) {
    Rig rig;
    std::vector<std::string> warnings;
    // Collects messages of every severity, so the count of one below also rules out other log
    // output.
    engine::log::ScopedSink sink(
        [&](engine::log::Severity, std::string_view m) { warnings.emplace_back(m); });
    SplinePath* lonely = rig.MakePath({{4, 4, 4}});
    SplineFollower* f = rig.MakeFollower(lonely, 5);
    f->transform().SetPosition({1, 2, 3});
    rig.Frames(20);
    // Besides the 20 frames, a teleport is tried too. Neither may move the object, not even to the
    // path's single point, nor add a second warning.
    f->SetPercent(0.5);
    ExpectNear(f->transform().position(), {1, 2, 3}, 0);
    EXPECT_EQ(rig.moved, 0);
    EXPECT_TRUE(rig.ends.empty());
    EXPECT_EQ(warnings.size(), 1u);

    engine::ValidationReport report;
    // Validation reports the problem on its own, independently of the warning already given while
    // running.
    f->Validate(report);
    EXPECT_EQ(report.Problems().size(), 1u);

    // Without any path it stands still as well.
    f->SetSpline(nullptr);
    rig.Frames(5);
    ExpectNear(f->transform().position(), {1, 2, 3}, 0);
    EXPECT_EQ(f->CalculateLength(), 0);
}

TEST(SplineFollower, AZeroLengthPathIsReachedAtOnce) {
    Rig rig;
    // Both points coincide, so the length is 0 and a fraction cannot be had by dividing by it. The
    // end must still be reported, once over the three frames.
    SplineFollower* f = rig.MakeFollower(rig.MakePath({{2, 0, 0}, {2, 0, 0}}), 1);
    rig.Frames(3);
    EXPECT_EQ(rig.ends.size(), 1u);
    ExpectNear(f->transform().position(), {2, 0, 0}, 1e-5f);
}

TEST(SplineFollower, PlacedAndConfiguredFromAFile) {
    engine::World world;
    std::string error = world.LoadSceneFileNow(BR_FIXTURES_DIR "/motion/follower.scene.json");
    ASSERT_EQ(error, "");
    engine::GameObject* runner = nullptr;
    // Searches only the root objects of the scene, so the fixture has to keep its runner at the
    // top level.
    for (engine::GameObject* root : world.activeScene().GetRootGameObjects())
        if (root->name() == "Runner") runner = root;
    ASSERT_NE(runner, nullptr);
    auto* f = runner->GetComponent<SplineFollower>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->spline(), nullptr);
    EXPECT_EQ(f->followSpeed, 4);
    EXPECT_EQ(f->offset(), engine::Vec2(0.5f, 0));
    // Placed at its start fraction on creation: a quarter of the 20-unit track, half a unit right.
    ExpectNear(runner->transform().position(), {10.5f, 0, 5}, 1e-3f);
    for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
    // Distance is measured from the start of the path, not from where the follower was placed: 5
    // units for the start fraction plus one second at 4 units/s gives 9.
    EXPECT_NEAR(f->Distance(), 9, 1e-3);
}

TEST(SplineFollower, ValidateNamesTheFileAndTheObject) {
    engine::World world;
    std::vector<std::string> problems =
        engine::ValidateFile(world, BR_FIXTURES_DIR "/motion/one_point.scene.json");
    // The order matters to the checks below, which expect the path's problem first and the
    // follower's second.
    ASSERT_EQ(problems.size(), 2u);  // the path itself and the follower on it
    for (const std::string& p : problems) EXPECT_NE(p.find("one_point.scene.json"), std::string::npos) << p;
    EXPECT_NE(problems[0].find("Track"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Runner"), std::string::npos) << problems[1];
}

}  // namespace

namespace {

// The sample scene of the documentation loads, passes the edit-time check and runs to the end.
TEST(SplineFollower, TheSampleSceneRuns) {
    const std::string sample = BR_SOURCE_DIR "/assets/samples/motion_follower.scene.json";
    engine::World world;
    // The edit-time check takes the file path and runs before the scene is loaded, so the load
    // that follows starts from a file already known to have no reported problems.
    EXPECT_TRUE(engine::ValidateFile(world, sample).empty());
    ASSERT_EQ(world.LoadSceneFileNow(sample), "");
    SplineFollower* runner = nullptr;
    for (engine::GameObject* root : world.activeScene().GetRootGameObjects())
        if (root->name() == "Runner") runner = root->GetComponent<SplineFollower>();
    ASSERT_NE(runner, nullptr);
    int ends = 0;
    runner->onEndReached.Add([&](double) { ++ends; });
    // Frames for the whole path at the sample's own speed, rounded up, plus one for rounding in
    // the summed frame times. Editing the sample's length or speed therefore needs no change here.
    const int frames = static_cast<int>(std::ceil(runner->CalculateLength() / runner->followSpeed * 60)) + 1;
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
    EXPECT_EQ(ends, 1);
}

}  // namespace

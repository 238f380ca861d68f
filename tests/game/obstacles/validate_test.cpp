#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/loader.h"
#include "game/flow/runner_scene_fixture.h"

using runner_testing::RunnerScene;

namespace {
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}
}  // namespace

TEST(RunnerPiecesValidate, ReportsMissingPartsOfPlotsRopesAndTheRunner) {
    RunnerScene s(false);
    auto problems = engine::ValidateFile(
        s.world, (runner_testing::FixturesDir() / "templates/bad_pieces.template.json").string());
    EXPECT_EQ(CountContaining(problems, "boxCollider must be set"), 1);
    EXPECT_EQ(CountContaining(problems, "needs a RigidBody"), 1);
    EXPECT_EQ(CountContaining(problems, "ropePrefab must be set"), 1);
    EXPECT_EQ(CountContaining(problems, "a rope needs a trigger collider"), 1);
    EXPECT_EQ(CountContaining(problems, "needs a SplineFollower"), 2);
    EXPECT_EQ(CountContaining(problems, "needs a Bar"), 2);
    EXPECT_EQ(CountContaining(problems, "RunnerThatNeverStraightens"), 3);
    EXPECT_EQ(CountContaining(problems, "nRotationPerSecond must be more than 0"), 1);
    EXPECT_EQ(CountContaining(problems, "PlotWithoutBody"), 2) << "each line names the object";

    auto good = engine::ValidateFile(
        s.world, (runner_testing::FixturesDir() / "templates/plot.template.json").string());
    EXPECT_TRUE(good.empty()) << good.front();
}

/*
 * Runs the file validator on templates with deliberate mistakes and checks the lines it returns.
 * One test looks for missing parts and one for numbers outside their range. Both count matching
 * lines instead of just looking for one, so a problem reported twice fails as surely as one not
 * reported. A correct template must return no lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/loader.h"
#include "game/flow/runner_scene_fixture.h"

using runner_testing::RunnerScene;

namespace {
// Counts lines, not occurrences: a line holding the text twice counts once. The match is
// case-sensitive and may lie anywhere in the line, so one line can count towards several texts.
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
    // Counts run over the whole template, so adding another faulty object to it can change the
    // numbers expected here.
    EXPECT_EQ(CountContaining(problems, "needs a SplineFollower"), 2);
    EXPECT_EQ(CountContaining(problems, "needs a Bar"), 2);
    EXPECT_EQ(CountContaining(problems, "RunnerThatNeverStraightens"), 3);
    EXPECT_EQ(CountContaining(problems, "nRotationPerSecond must be more than 0"), 1);
    EXPECT_EQ(CountContaining(problems, "PlotWithoutBody"), 2) << "each line names the object";

    auto good = engine::ValidateFile(
        s.world, (runner_testing::FixturesDir() / "templates/plot.template.json").string());
    // The first line is read just when the check fails, and then the list is not empty; with a
    // clean result the message is not evaluated.
    EXPECT_TRUE(good.empty()) << good.front();
}

// Settings that divide, time or count something are checked against their range.
TEST(RunnerPiecesValidate, ReportsNumbersOutOfTheirRange) {
    RunnerScene s(false);
    auto problems = engine::ValidateFile(
        s.world, (runner_testing::FixturesDir() / "templates/bad_numbers.template.json").string());
    // Each entry spells out object, component, field, accepted range and the value found, so a
    // change to the wording or number format of a report must be made here too. Values appear as
    // printed: one billion reads 1e+09.
    const char* expected[] = {
        "Runner (RunnerCharacter): maxWeightDiff must be a number above 0, got 0",
        "Runner (RunnerCharacter): timeToDie must be a number from 0 to 600, got -1",
        "Runner (RunnerCharacter): speed must be a number from 0 to 1000, got 1e+09",
        "Runner (RunnerCharacter): minMovementOffset must be a number from -10000 to 1, got 5",
        "Rope (RopeCreator): nRopeToSpawn must be a number from 0 to 1000, got -4",
        "Row (Challenge): nElementToSpawn must be a number from 0 to 1000, got 100000",
        "Bars (BarManager): maximumGapBetweenBuckets must be a number from 0 to 1e+06, got -1",
    };
    for (const char* line : expected) EXPECT_EQ(CountContaining(problems, line), 1) << line;
    // Leaves out the range and value, so it also catches a second, differently worded line about
    // the same field, which the full text above would miss.
    EXPECT_EQ(CountContaining(problems, "RopeCreator): nRopeToSpawn"), 1);
}

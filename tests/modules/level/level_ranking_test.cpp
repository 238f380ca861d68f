/*
 * Checks how a level's ranking thresholds turn a score into a bar ratio and a rank index, and
 * which threshold lists are accepted. A table of cases covers the two conversions; separate tests
 * cover the end values and the order check, which has to agree with Validate on every list tried.
 */
#include "modules/level/level_ranking.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using Quorvix::Modules::LevelRanking;

namespace {

struct RankingCase {
    std::vector<float> thresholds;
    float value;
    // The value divided by the last threshold, held between 0 and 1: 15 / 20 = 0.75.
    float ratio;
    // The number of thresholds at or below the value: 15 against 0, 10 and 20 gives 2.
    int rankIndex;
};

class LevelRankingRules : public testing::TestWithParam<RankingCase> {
protected:
    engine::World world;
};

}  // namespace

TEST_P(LevelRankingRules, RatioFromZeroToTheLastThresholdAndRankIndex) {
    const RankingCase& c = GetParam();
    auto* ranking = world.CreateObject("Level")->AddComponent<LevelRanking>();
    ranking->rankingValues = c.thresholds;
    EXPECT_FLOAT_EQ(ranking->GetRatioFromValue(c.value), c.ratio);
    EXPECT_EQ(ranking->GetRankIndexFromScore(c.value), c.rankIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRankingRules,
    testing::Values(RankingCase{{0, 10, 20}, 15, 0.75f, 2},  // the lower end is 0, not the first threshold
                    RankingCase{{5, 10, 20}, 0, 0, 0},       // below every threshold
                    RankingCase{{5, 10, 20}, 5, 0.25f, 1},  // at a threshold: the next one is the first above
                    RankingCase{{5, 10, 20}, 20, 1, 3},     // at the last: the count
                    RankingCase{{5, 10, 20}, 35, 1, 3},     // clamped above
                    RankingCase{{5, 10, 20}, -4, 0, 0},     // clamped below
                    RankingCase{{}, 3, 0, 0},               // no thresholds: no division by zero
                    RankingCase{{0}, 1, 0, 1}));            // a last threshold of 0

TEST(LevelRanking, MinAndMaxAreTheFirstAndLastEntries) {
    engine::World world;
    auto* ranking = world.CreateObject("Level")->AddComponent<LevelRanking>();
    ranking->rankingValues = {3, 8, 12};
    EXPECT_EQ(ranking->MinValue(), 3);
    EXPECT_EQ(ranking->MaxValue(), 12);
}

TEST(LevelRanking, CheckRankValuesAcceptsEqualNeighboursAndRejectsADescent) {
    engine::World world;
    auto* ranking = world.CreateObject("Level")->AddComponent<LevelRanking>();
    const std::vector<std::pair<std::vector<float>, bool>> cases = {
        {{}, true}, {{4}, true}, {{1, 1, 2}, true}, {{2, 1}, false}, {{0, 5, 3, 9}, false}};
    // Each pair of neighbours counts, not just the ends: 0, 5, 3, 9 is rejected for the step from
    // 5 to 3.
    for (const auto& [values, expected] : cases) {
        ranking->rankingValues = values;
        EXPECT_EQ(ranking->CheckRankValues(), expected) << testing::PrintToString(values);
        // A new report for each list, so problems found in one don't carry over to the next.
        engine::ValidationReport report;
        ranking->Validate(report);
        EXPECT_EQ(report.Problems().empty(), expected) << testing::PrintToString(values);
    }
}

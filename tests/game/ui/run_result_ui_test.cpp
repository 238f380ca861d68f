/*
 * Checks in a table of cases how many stars a score earns against a list of thresholds, by calling
 * the static function directly without a scene or world.
 */
#include "game/ui/run_result_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StarsCase {
    const char* name;
    float score;
    std::vector<float> thresholds;
    int earned;
};

class RunResultStars : public testing::TestWithParam<StarsCase> {};

TEST_P(RunResultStars, OneStarPerThresholdReached) {
    EXPECT_EQ(RunResultUI::StarsEarned(GetParam().score, GetParam().thresholds), GetParam().earned);
}

// Reaching a threshold exactly counts, so 60 earns the first star and 59 none. An empty list gives
// 0 for any score, and -10 misses even a threshold of 0.
INSTANTIATE_TEST_SUITE_P(Cases, RunResultStars,
                         testing::Values(StarsCase{"none", 59, {60, 120, 180}, 0},
                                         StarsCase{"exactlyTheFirst", 60, {60, 120, 180}, 1},
                                         StarsCase{"between", 150, {60, 120, 180}, 2},
                                         StarsCase{"all", 500, {60, 120, 180}, 3},
                                         StarsCase{"noRanking", 500, {}, 0},
                                         StarsCase{"negativeScore", -10, {0, 10}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// verify-levels' judgement of a played level, and the playing of levels side by side in child
// processes (with a stand-in player, so no level has to be played).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/level_jobs.h"
#include "app/verify_levels.h"

namespace {

using app::LevelOutcome;

LevelOutcome Played(int index, float length, bool botWon, bool idleWon) {
    LevelOutcome o;
    o.index = index;
    o.length = length;
    o.botWon = botWon;
    o.idleWon = idleWon;
    return o;
}

struct ProblemCase {
    const char* name;
    LevelOutcome outcome;
    std::string marker;  // "" for no problem
};

class LevelProblem : public testing::TestWithParam<ProblemCase> {};

TEST_P(LevelProblem, MarksWhatBreaksTheRules) {
    EXPECT_EQ(app::LevelProblem(GetParam().outcome), GetParam().marker);
}

// Both length limits are inclusive: 300 and 600 get no marker, while 299.5 and 600.5 do. An idle
// win passes at index 0 and is marked at index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelProblem,
    testing::Values(ProblemCase{"fine", Played(3, 420, true, false), ""},
                    ProblemCase{"firstLevelMayBeWonIdle", Played(0, 310, true, true), ""},
                    ProblemCase{"idleWinFromTheSecond", Played(1, 420, true, true),
                                "  <- can be won without playing"},
                    ProblemCase{"botLoses", Played(0, 420, false, false), "  <- the bot cannot win it"},
                    ProblemCase{"shortest", Played(2, 300, true, false), ""},
                    ProblemCase{"tooShort", Played(2, 299.5f, true, false), "  <- shorter than 300 units"},
                    ProblemCase{"longest", Played(2, 600, true, false), ""},
                    ProblemCase{"tooLong", Played(2, 600.5f, true, false), "  <- longer than 600 units"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stand-in player: an outcome made from the level's number and the process that played it.
LevelOutcome StandIn(int index) {
    // Index 3, for example, gives length 303.5, no bot win, an idle win, a score of 30 and 3
    // stars, so neighbouring levels differ and a mix-up of outcomes shows.
    LevelOutcome o = Played(index, 300.5f + index, index % 2 == 0, index == 3);
    o.botScore = 10.0f * index;
    o.stars = index % 4;
    o.starCount = 3;
    o.botFrames = ::getpid();
    if (index == 4) o.error = "level 5 did not load";
    return o;
}

// The report callback appends to a list in this process, so the result keeps the order in which
// outcomes were reported, not the order in which levels finished.
std::vector<LevelOutcome> PlayAll(int count, int jobs, const std::function<LevelOutcome(int)>& play) {
    std::vector<LevelOutcome> reported;
    app::PlayLevelsSideBySide(count, jobs, play, [&](const LevelOutcome& o) { reported.push_back(o); });
    return reported;
}

TEST(PlayLevelsSideBySide, ChildrenHandBackEveryOutcomeWholeAndInLevelOrder) {
    const int count = 7;
    // One job plays in this process, 3 are fewer than the 7 levels, and 16 are more than there are
    // levels to hand out.
    for (int jobs : {1, 3, 16}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        std::vector<LevelOutcome> reported = PlayAll(count, jobs, StandIn);
        // Must stop the test on a mismatch, since the loop below indexes the list up to count.
        ASSERT_EQ(reported.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const LevelOutcome expected = StandIn(i);
            const LevelOutcome& got = reported[static_cast<size_t>(i)];
            EXPECT_EQ(got.index, i);
            EXPECT_FLOAT_EQ(got.length, expected.length);
            EXPECT_EQ(got.botWon, expected.botWon);
            EXPECT_EQ(got.idleWon, expected.idleWon);
            EXPECT_FLOAT_EQ(got.botScore, expected.botScore);
            EXPECT_EQ(got.stars, expected.stars);
            EXPECT_EQ(got.starCount, 3);
            EXPECT_EQ(got.error, expected.error);
            // One job plays in this process; more play each level in a child of its own.
            if (jobs == 1)
                EXPECT_EQ(got.botFrames, ::getpid());
            else
                EXPECT_NE(got.botFrames, ::getpid());
        }
    }
}

TEST(PlayLevelsSideBySide, AChildThatDiesGivesItsLevelAnErrorAndTheOthersStillReport) {
    auto play = [](int index) {
        // These two exits end the whole process that plays the level, so this player must run with
        // more than one job; a single job would end the test itself.
        if (index == 1) ::raise(SIGKILL);
        if (index == 2) ::_exit(3);
        return StandIn(index);
    };
    std::vector<LevelOutcome> reported = PlayAll(4, 2, play);
    ASSERT_EQ(reported.size(), 4u);
    // SIGKILL is signal 9. Level 2 exits by itself instead, so its error has to come from the
    // outcome it never handed back.
    EXPECT_NE(reported[1].error.find("signal 9"), std::string::npos) << reported[1].error;
    EXPECT_NE(reported[2].error.find("without an outcome"), std::string::npos) << reported[2].error;
    for (size_t i : {0u, 3u}) {
        EXPECT_EQ(reported[i].error, "");
        EXPECT_FLOAT_EQ(reported[i].length, StandIn(static_cast<int>(i)).length);
    }
}

}  // namespace

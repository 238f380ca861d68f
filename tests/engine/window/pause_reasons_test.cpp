/*
 * Replays short scripts of player and window events against a fresh PauseReasons and checks, after
 * each step, both the change the call returned and the resulting paused() state. Each case is a
 * table of rows, and one parameterised test maps every row's step to a single call. The object
 * lives for the whole script, so a row's expected values depend on the rows above it, and rows
 * can't be reordered or dropped on their own.
 */
#include "engine/window/pause_reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PauseReasons;
using Change = PauseReasons::Change;

enum class Step { Escape, FocusOut, FocusIn, Click };

// A step can leave the game paused and still report None, because change tells only of a
// transition while paused tells of the state after it.
struct Row {
    Step step;
    Change change;
    bool paused;
};

struct PauseCase {
    const char* name;
    std::vector<Row> rows;
};

class PauseReasonsCases : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseReasonsCases, EachStepPausesOrResumesOnlyAsItsReasonsSay) {
    PauseReasons reasons;
    int i = 0;
    for (const Row& row : GetParam().rows) {
        Change change = Change::None;
        switch (row.step) {
            case Step::Escape:
                change = reasons.TogglePlayerPause();
                break;
            case Step::FocusOut:
                change = reasons.FocusLost();
                break;
            case Step::FocusIn:
                change = reasons.FocusGained();
                break;
            case Step::Click:
                change = reasons.PlayerResume();
                break;
        }
        // Both checks are non-fatal, so a wrong step is named by its index and the rest of the
        // script still runs.
        EXPECT_EQ(change, row.change) << "step " << i;
        EXPECT_EQ(reasons.paused(), row.paused) << "step " << i;
        ++i;
    }
}

// No row expects FocusIn to resume the game by itself. In the last case Escape without focus
// returns None, a repeated FocusOut returns None, FocusIn leaves the pause in place, and only the
// next Escape returns Resumed.
INSTANTIATE_TEST_SUITE_P(Cases, PauseReasonsCases,
                         testing::Values(PauseCase{"escapeFocusOutFocusInEscape",
                                                   {{Step::Escape, Change::Paused, true},
                                                    {Step::FocusOut, Change::None, true},
                                                    {Step::FocusIn, Change::None,
                                                     true},  // the player's pause holds
                                                    {Step::Escape, Change::Resumed, false}}},
                                         PauseCase{"focusOutFocusInWaitsForThePlayer",
                                                   {{Step::FocusOut, Change::Paused, true},
                                                    {Step::FocusIn, Change::None, true},
                                                    {Step::Escape, Change::Resumed, false}}},
                                         PauseCase{"aClickResumesOnlyWithFocus",
                                                   {{Step::FocusOut, Change::Paused, true},
                                                    {Step::Click, Change::None, true},
                                                    {Step::FocusIn, Change::None, true},
                                                    {Step::Click, Change::Resumed, false},
                                                    {Step::Click, Change::None, false}}},
                                         PauseCase{"escapeTwiceAndFocusInWhileRunning",
                                                   {{Step::Escape, Change::Paused, true},
                                                    {Step::Escape, Change::Resumed, false},
                                                    {Step::FocusIn, Change::None, false}}},
                                         PauseCase{"escapeWhileOutOfFocusDoesNotResume",
                                                   {{Step::FocusOut, Change::Paused, true},
                                                    {Step::Escape, Change::None, true},
                                                    {Step::FocusOut, Change::None, true},
                                                    {Step::FocusIn, Change::None, true},
                                                    {Step::Escape, Change::Resumed, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

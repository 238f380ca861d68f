// `balance-runner verify-levels`: every level of the game scene played headless twice, once by the
// autoplay bot and once by a player who only presses to start, with a table of the outcomes.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace app {

struct LevelOutcome {
    int index = 0;
    float length = 0;  // world units of track
    bool botWon = false;
    float botScore = 0;
    int stars = 0;      // ranking thresholds the bot's score reached
    int starCount = 0;  // thresholds the level has
    bool idleWon = false;
    long botFrames = 0;
    std::string error;  // set when the level could not be played
};

// Plays level `index` of the game scene; `bot` false plays the press-and-wait script instead.
// Fills the fields of `outcome` that belong to that player.
void PlayLevelHeadless(const Options& options, int index, bool bot, LevelOutcome& outcome);

// Number of levels in the game scene's level list, or -1 with `error` set.
int CountLevels(const Options& options, std::string& error);

// What is wrong with a played level, as the table's marker ("  <- ..."), or "" when nothing is: the
// bot must win it, a press-only player must lose it from the second level on, and its track must
// be 300 to 600 units long.
const char* LevelProblem(const LevelOutcome& outcome);

// Prints the table; exit 0 when every level is won by the bot and, from the second on, lost by
// the idle player; 1 otherwise; 2 when the game cannot be run.
int RunVerifyLevels(const Options& options);

}  // namespace app

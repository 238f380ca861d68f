/*
 * Runs the file validator over a scene with missing links and over the complete pole scene, and
 * looks for known texts in the problems it returns. Both tests call the validator directly, so a
 * plain TestWorld is enough and no PoleScene is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/loader.h"
#include "game/bar/pole_scene_fixture.h"

using gamebar_testing::FixturesDir;

namespace {

// Both texts must be in the same problem, so the right message on the wrong object does not count.
bool Mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    for (const auto& p : problems)
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(BalanceValidation, ReportsEachUnwiredPieceWithItsPlace) {
    gamebar_testing::TestWorld t;
    auto problems = engine::ValidateFile(t.world, (FixturesDir() / "unwired.scene.json").string());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Config (GameConfigManager)", "red must be set"},
        {"Bucket (ColorBucket)", "positionOnBar"},
        {"Bucket (ColorBucket)", "rendererHolder"},
        {"Pole (Bar)", "leftBucket and rightBucket must both be set"},
        {"Gate (ColorModifier)", "colliderScript"},
        {"Pickup (ColorBucketPickable)", "colorRender"},
        {"Challenge (Challenge)", "pickableGenerator"},
    };
    for (const auto& [where, what] : expected)
        EXPECT_TRUE(Mentions(problems, where, what)) << where << ": " << what << "\n"
                                                     << testing::PrintToString(problems);
    EXPECT_FALSE(Mentions(problems, "Challenge (Challenge)", "constructionPlotGenerator"))
        << "a row of 0 plots needs no plot template";
}

TEST(BalanceValidation, TheWiredPoleSceneHasNoProblems) {
    gamebar_testing::TestWorld t;
    // Problems of other types are left out, so this test speaks just for the five types listed
    // below. A problem is added once for each of them it names.
    std::vector<std::string> ours;
    for (const auto& p : engine::ValidateFile(t.world, (FixturesDir() / "pole.scene.json").string()))
        for (const char* type :
             {"(ColorBucket)", "(Bar)", "(BarManager)", "(GameConfigManager)", "(ScoreManager)"})
            if (p.find(type) != std::string::npos) ours.push_back(p);
    EXPECT_TRUE(ours.empty()) << testing::PrintToString(ours);
}

// A runner level's track: its total length, whether its spline list is usable, its edit-time check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/spline/spline_path.h"
#include "game/level/runner_level.h"

namespace {

// One row of the table: the track to build and what the level must answer for it. Validity and the
// edit-time check are separate answers: two splines of length 0 make a valid list and are still
// reported as a problem.
struct TrackCase {
    const char* what;
    std::vector<float> lengths;  // one straight spline per entry; a negative entry is an empty slot
    float totalLength;
    bool valid;
    const char* problem;  // part of the edit-time problem, or "" for none
};

class RunnerLevelTrack : public ::testing::TestWithParam<TrackCase> {};

TEST_P(RunnerLevelTrack, MeasuresChecksAndValidates) {
    const TrackCase& c = GetParam();
    engine::World world;
    auto* level = world.CreateObject("Level")->AddComponent<RunnerLevel>();
    for (float length : c.lengths) {
        if (length < 0) {
            // A default-made reference is the empty slot. It adds nothing to the expected length,
            // so 10 followed by an empty slot still totals 10, but it makes the list invalid.
            level->trackSplines.emplace_back();
            continue;
        }
        auto* spline = world.CreateObject("Track", &level->transform())->AddComponent<engine::SplinePath>();
        // Both points lie on the z axis, so the spline is as long as its table entry and entries
        // can simply be added: 10 and 30 give 40.
        spline->SetPoints({{0, 0, 0}, {0, 0, length}});
        level->trackSplines.emplace_back(spline);
    }
    EXPECT_NEAR(level->TotalSplineLength(), c.totalLength, 1e-3f) << c.what;
    EXPECT_EQ(level->IsTrackSplinesValid(), c.valid) << c.what;
    engine::ValidationReport report;
    level->Validate(report);
    std::string all;
    for (const auto& p : report.Problems()) all += p + "\n";
    // A row without a problem rules out just reports that mention "track", so a report about
    // another part of this bare level would not fail it.
    if (std::string(c.problem).empty())
        EXPECT_EQ(all.find("track"), std::string::npos) << c.what << ": " << all;
    else
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ": " << all;
}

const TrackCase kTracks[] = {
    {"no splines", {}, 0, false, "at least one spline"},
    {"one spline", {10}, 10, true, ""},
    {"two splines", {10, 30}, 40, true, ""},
    {"an empty entry", {10, -1}, 10, false, "no empty entry"},
    {"splines of no length", {0, 0}, 0, true, "add up to length 0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunnerLevelTrack, ::testing::ValuesIn(kTracks),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in a case name,
                             // so "an empty entry" becomes "an_empty_entry". Names must stay
                             // distinct after this replacement.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

/*
 * Checks where challenges put their pickups and plots, from rows given in code and from a level
 * file. ChallengeScene adds generators to the pole scene, Make switches on a configured challenge,
 * and LaidOut turns the spawned children into a plain list to compare with expected places. Rows
 * are laid out during activation, so the layout tests read the list without running a frame; the
 * last test moves the runner through a row to see it picked up.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/bar/pole_scene_fixture.h"
#include "game/challenges/challenge.h"
#include "game/character/runner_character.h"
#include "game/pickups/color_bucket_pickable.h"
#include "game/pickups/color_bucket_pickable_config.h"
#include "game/plots/construction_plot.h"
#include "game/plots/construction_plot_config.h"

using gamebar_testing::FixturesDir;
using gamebar_testing::PoleScene;

namespace {

struct Laid {
    std::string kind;  // "pickup" or "plot"
    engine::Vec3 position;
    // Plots are listed without a colour and keep this default, so it means something for pickups
    // alone.
    Colors color = Colors::Yellow;
};

// Follows the order of the children, which is how the tests see the order of laying out. Children
// that are neither pickup nor plot are left out.
std::vector<Laid> LaidOut(const Challenge& challenge) {
    std::vector<Laid> out;
    for (auto* child : challenge.transform().children()) {
        auto& go = child->gameObject();
        if (auto* p = go.GetComponent<ColorBucketPickable>())
            out.push_back({"pickup", child->position(), p->BucketColor()});
        else if (go.GetComponent<ConstructionPlot>())
            out.push_back({"plot", child->position()});
    }
    return out;
}

// Generators beside the pole scene, and a challenge made in code with the given rows.
struct ChallengeScene : PoleScene {
    ChallengeScene() {
        auto* generators = world.CreateObject("Generators");
        pickups = generators->AddComponent<ColorBucketPickableConfig>();
        // The template paths are found through the fixtures folder, which TestWorld has added as
        // an asset root.
        pickups->colorBucketPickablePrefab = world.assets().LoadTemplate("templates/pickup.template.json");
        plots = generators->AddComponent<ConstructionPlotConfig>();
        plots->constructionPlotPrefab = world.assets().LoadTemplate("templates/plot.template.json");
    }

    Challenge& Make(std::vector<Challenge::Element> rows, engine::Vec3 at, float turnDegrees = 0,
                    float distance = 1) {
        auto* go = world.CreateObject("Challenge");
        // Switching the object on is what lays out the rows, so everything the challenge reads has
        // to be set before that. The generators are taken from the scene's fields during this
        // call, so a test that wants none clears them before Make.
        go->SetActive(false);
        go->transform().SetPositionAndRotation(at, engine::EulerDegrees(0, turnDegrees, 0));
        auto* c = go->AddComponent<Challenge>();
        c->elementsToSpawn = std::move(rows);
        c->pickableGenerator = pickups;
        c->constructionPlotGenerator = plots;
        c->elementsDistanceFromCenter = distance;
        go->SetActive(true);
        return *c;
    }

    ColorBucketPickableConfig* pickups;
    ConstructionPlotConfig* plots;
};

using Kind = Interractibles;
using Row = Positions;

struct RowCase {
    const char* name;
    Challenge::Element element;
    float turnDegrees;
    std::vector<engine::Vec3> expected;  // world positions, the challenge standing at (0, 0, 10)
};
// Lets GoogleTest print the case's name instead of its raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class ChallengeRows : public testing::TestWithParam<RowCase> {};

TEST_P(ChallengeRows, LaysOutEachRowAtItsExactPlace) {
    const auto& c = GetParam();
    ChallengeScene s;
    auto& challenge = s.Make({c.element}, {0, 0, 10}, c.turnDegrees);
    auto laid = LaidOut(challenge);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(laid.size(), c.expected.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        // The unknown kind would count as a plot here, but its expected list is empty, so the loop
        // does not run for it.
        EXPECT_EQ(laid[i].kind, c.element.elementToSpawn == Kind::Pickable ? "pickup" : "plot");
        EXPECT_NEAR(glm::distance(laid[i].position, c.expected[i]), 0.0f, 1e-4f)
            << "item " << i << " at " << laid[i].position.x << ", " << laid[i].position.y << ", "
            << laid[i].position.z;
    }
}

// From z 10 the third pickup lies at 10 + 2 * 0.5 = 11 and the third plot at 10 + 2 * 1 = 12. The
// side shift is the distance of 1 that Make takes by default. Turned by 90 degrees, the third
// pickup of a right row is at x 1 + 2 * 0.5 = 2, and the second plot of a left row at -1 + 1 = 0.
// A count of zero or less lays out nothing, and so does an unknown kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChallengeRows,
    testing::Values(
        RowCase{"PickupsRight",
                {Kind::Pickable, 3, Row::Right, Colors::Blue},
                0,
                {{1, 0, 10}, {1, 0, 10.5f}, {1, 0, 11}}},
        RowCase{
            "PickupsMiddle", {Kind::Pickable, 2, Row::Middle, Colors::Blue}, 0, {{0, 0, 10}, {0, 0, 10.5f}}},
        RowCase{"PickupsLeft", {Kind::Pickable, 1, Row::Left, Colors::Blue}, 0, {{-1, 0, 10}}},
        RowCase{"PlotsRight",
                {Kind::ConstructionPlot, 3, Row::Right, Colors::Blue},
                0,
                {{1, 0, 10}, {1, 0, 11}, {1, 0, 12}}},
        RowCase{"PlotsMiddleLieOnTheRight",
                {Kind::ConstructionPlot, 2, Row::Middle, Colors::Blue},
                0,
                {{1, 0, 10}, {1, 0, 11}}},
        RowCase{
            "PlotsLeft", {Kind::ConstructionPlot, 2, Row::Left, Colors::Blue}, 0, {{-1, 0, 10}, {-1, 0, 11}}},
        // Turned a quarter about the vertical, the row runs along world x and the shift is still
        // along world x, so the right row lies along the row rather than beside it.
        RowCase{"TurnedPickupsRight",
                {Kind::Pickable, 3, Row::Right, Colors::Blue},
                90,
                {{1, 0, 10}, {1.5f, 0, 10}, {2, 0, 10}}},
        RowCase{"TurnedPlotsLeft",
                {Kind::ConstructionPlot, 2, Row::Left, Colors::Blue},
                90,
                {{-1, 0, 10}, {0, 0, 10}}},
        RowCase{"CountZero", {Kind::Pickable, 0, Row::Right, Colors::Blue}, 0, {}},
        RowCase{"CountNegative", {Kind::ConstructionPlot, -3, Row::Left, Colors::Blue}, 0, {}},
        RowCase{"UnknownKind", {static_cast<Kind>(7), 3, Row::Left, Colors::Blue}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Challenge, RowsComeInListOrderWithTheirColoursAndTheSideDistance) {
    ChallengeScene s;
    auto& challenge = s.Make({{Kind::Pickable, 2, Row::Left, Colors::Purple},
                              {Kind::ConstructionPlot, 1, Row::Right, Colors::Blue},
                              {Kind::Pickable, 1, Row::Right, Colors::Red}},
                             {2, 1, 0}, 0, 2.5f);
    auto laid = LaidOut(challenge);
    ASSERT_EQ(laid.size(), 4u);
    EXPECT_EQ(laid[0].kind, "pickup");
    EXPECT_EQ(laid[0].color, Colors::Purple);
    // The second pickup is at x 2 - 2.5 = -0.5 and one pickup step of 0.5 along z.
    EXPECT_NEAR(glm::distance(laid[1].position, engine::Vec3(-0.5f, 1, 0.5f)), 0.0f, 1e-4f);
    EXPECT_EQ(laid[2].kind, "plot");
    // Each row starts at the challenge itself: the plot is at z 0 again although two pickups came
    // before it, and at x 2 + 2.5 = 4.5.
    EXPECT_NEAR(glm::distance(laid[2].position, engine::Vec3(4.5f, 1, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(laid[3].color, Colors::Red);
    EXPECT_EQ(laid[3].position.x, 4.5f);
}

TEST(Challenge, WithoutGeneratorsReportsAndLaysOutNothing) {
    ChallengeScene s;
    s.pickups = nullptr;
    s.plots = nullptr;
    auto& challenge = s.Make(
        {{Kind::Pickable, 2, Row::Left, Colors::Purple}, {Kind::ConstructionPlot, 2, Row::Left, Colors::Red}},
        {0, 0, 0});
    EXPECT_TRUE(LaidOut(challenge).empty());
    // Two rows of two items give two errors, so a missing generator is reported once for the row
    // and not once for each item.
    EXPECT_EQ(s.debug.Messages(Quorvix::Debug::Severity::Error).size(), 2u);
}

TEST(Challenge, LoadedFromALevelFileLaysOutItsRows) {
    PoleScene s;
    // Loaded additively, so the pole scene and its managers stay in the world.
    ASSERT_EQ(s.world.LoadSceneFileNow((FixturesDir() / "challenge.scene.json").string(),
                                       engine::LoadSceneMode::Additive),
              "");
    Challenge* challenge = nullptr;
    // Just the top-level objects of the active scene are searched, so the challenge has to be one
    // of them.
    for (auto* root : s.world.activeScene().GetRootGameObjects())
        if (auto* c = root->GetComponent<Challenge>()) challenge = c;
    ASSERT_NE(challenge, nullptr);
    auto laid = LaidOut(*challenge);
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_EQ(laid[0].color, Colors::Red);
    EXPECT_NEAR(glm::distance(laid[0].position, engine::Vec3(-1.5f, 0, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(laid[1].position, engine::Vec3(-1.5f, 0, 10.5f)), 0.0f, 1e-4f);
    EXPECT_EQ(laid[2].kind, "plot");
    EXPECT_NEAR(glm::distance(laid[2].position, engine::Vec3(1.5f, 0, 10)), 0.0f, 1e-4f);
}

TEST(Challenge, LaidOutPickupsArePickedWhereTheyLie) {
    ChallengeScene s;
    s.Make({{Kind::Pickable, 3, Row::Middle, Colors::Blue}}, {0, 0.5f, 3});
    auto& runner = s.Find("Runner").transform();
    // 30 steps of 0.2 take the runner 6 units ahead, past the pickups at z 3, 3.5 and 4. They are
    // blue like the left bucket, so one unit from each makes 3.
    for (int i = 0; i < 30; ++i) {
        runner.Translate({0, 0, 0.2f});
        s.Frames(1);
    }
    EXPECT_EQ(s.left.CurrentWeight(), 3);
}

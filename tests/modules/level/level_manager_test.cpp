/*
 * Takes the level manager through loading, reloading, stepping through its list and unloading,
 * with level templates built in memory. SetUp adds a reset manager and the level manager, places
 * the latter at z = 10, starts the gameflow and subscribes handlers that write each event into one
 * list. Tests then compare that list as well as the current level, and several clear it after
 * their first load to see only what follows. The last test covers a level's progression value.
 */
#include "modules/level/level_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "framework/debug/debug.h"
#include "modules/level/level_progression.h"
#include "modules/reset/resetable_manager.h"
#include "modules/reset/transform_resetable.h"
#include "modules/support/scene_fixture.h"

using namespace Quorvix::Modules;
using Quorvix::Debug;

namespace {

// A level template whose root carries a Level with this index, and a child placed 1 unit up that
// records its world position on creation.
engine::TemplateRef LevelTemplate(int index) {
    engine::Json root = {
        {"name", "Level" + std::to_string(index)},
        {"components", {{{"type", "Level"}, {"levelIndex", index}}, {{"type", "LevelProgression"}}}},
        {"children",
         {{{"name", "Marker"},
           {"transform", {{"position", {0, 1, 0}}}},
           {"components", {{{"type", "TransformResetable"}}}}}}}};
    return std::make_shared<engine::Template>("level" + std::to_string(index) + ".template.json", root);
}

// Positions pass through parent transforms, so they are compared with a small tolerance and not
// exactly.
bool Near(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}

class LevelManagerTest : public ::testing::Test, public modules_testing::SceneFixture {
protected:
    void SetUp() override {
        AddManager<ResetableManager>();
        levels = AddManager<LevelManager>();
        // Set before any load, since a new level takes the manager's pose.
        levels->transform().SetPosition({0, 0, 10});
        levels->levelPrefabs = {LevelTemplate(0), LevelTemplate(1), LevelTemplate(2)};
        StartGameflow();
        levels->onNewLevelLoaded.Add([this](LevelManager& m) {
            EXPECT_EQ(&m, levels);
            events.push_back("loaded:" + m.CurrentLevel()->LevelName());
        });
        // The old level is still usable when this event is raised, so its name can be read here.
        levels->onLevelUnloaded.Add(
            [this](LevelManager&, Level& old) { events.push_back("unloaded:" + old.LevelName()); });
        levels->onLevelReloaded.Add([this](LevelManager&) { events.push_back("reloaded"); });
    }
    // A level moved into place only after its creation would pass a check of its current position
    // but fail one of this value.
    engine::Vec3 MarkerStart() const {
        auto* marker = levels->CurrentLevel()->gameObject().GetComponentInChildren<TransformResetable>();
        return marker->InitialPosition();
    }

    LevelManager* levels = nullptr;
    std::vector<std::string> events;
};

TEST_F(LevelManagerTest, LoadsATemplateAtTheManagersPoseAsItsChild) {
    Level* level = levels->LoadLevel(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(levels->CurrentLevel(), level);
    EXPECT_EQ(levels->CurrentLevelPrefab(), levels->levelPrefabs[0]);
    EXPECT_EQ(level->transform().parent(), &levels->transform());
    EXPECT_TRUE(Near(level->transform().position(), {0, 0, 10}));
    // The level's creation hooks already saw it in place.
    EXPECT_TRUE(Near(MarkerStart(), {0, 1, 10}));
    EXPECT_EQ(level->LevelName(), "Level_0");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded:Level_0"}));
}

TEST_F(LevelManagerTest, AReloadRaisesThreeEventsInOrder) {
    Level* first = levels->LoadLevel(1);
    events.clear();
    engine::Ref<Level> old(first);
    EXPECT_TRUE(levels->ReloadLevel(false));
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded:Level_1", "loaded:Level_1", "reloaded"}));
    // The old level has not been destroyed yet, so its address can't have been reused and the
    // comparison of pointers is meaningful.
    EXPECT_NE(levels->CurrentLevel(), first);
    EXPECT_EQ(levels->CurrentLevelPrefab(), levels->levelPrefabs[1]);
    EXPECT_TRUE(old);  // destruction is pending until the end of the frame
    Frames(1);
    EXPECT_FALSE(old);
}

TEST_F(LevelManagerTest, ReloadKeepsTheMovedPoseOnlyWhenAsked) {
    levels->LoadLevel(0);
    const engine::Quat turned = engine::EulerDegrees(0, 90, 0);
    // The marker sits on the turn's own axis, so a 90 degree yaw leaves its offset at (0, 1, 0)
    // and it is recorded at (3, 1, 4).
    levels->CurrentLevel()->transform().SetPositionAndRotation({3, 0, 4}, turned);

    ASSERT_TRUE(levels->ReloadLevel(true));
    EXPECT_TRUE(Near(levels->CurrentLevel()->transform().position(), {3, 0, 4}));
    EXPECT_NEAR(std::abs(glm::dot(levels->CurrentLevel()->transform().rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(MarkerStart(), {3, 1, 4}));

    ASSERT_TRUE(levels->ReloadLevel(false));
    EXPECT_TRUE(Near(levels->CurrentLevel()->transform().position(), {0, 0, 10}));
}

TEST_F(LevelManagerTest, IndicesOutsideTheListGiveNoneAndNoEvent) {
    levels->LoadLevel(0);
    events.clear();
    // The list has entries 0 to 2, so 3 is the first index past its end. A refused load leaves the
    // current level in place.
    for (int index : {3, -1, 100}) EXPECT_EQ(levels->LoadLevel(index), nullptr) << index;
    EXPECT_EQ(levels->LoadLevel(engine::TemplateRef{}), nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(levels->CurrentLevel()->LevelIndex(), 0);
}

TEST_F(LevelManagerTest, NextLevelWalksTheListAndStopsAfterTheLast) {
    levels->LoadLevel(1);
    EXPECT_TRUE(levels->LoadNextLevel());
    EXPECT_EQ(levels->CurrentLevel()->LevelIndex(), 2);
    events.clear();
    // Level 2 is the last entry and there is no wrap to the start; the current level stays and no
    // event is raised.
    EXPECT_FALSE(levels->LoadNextLevel());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(levels->CurrentLevel()->LevelIndex(), 2);
    // The caller's fallback restarts the list.
    EXPECT_EQ(levels->LoadLevel(0)->LevelIndex(), 0);
}

TEST_F(LevelManagerTest, ABadLevelIndexIsReported) {
    // The only template says it has index 5 but stands at position 0. The search for the next
    // level goes by the level's own index, which lies outside a list of one, and that is asserted.
    levels->levelPrefabs = {LevelTemplate(5)};
    levels->LoadLevel(0);
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    EXPECT_EQ(levels->GetNextLevel(levels->CurrentLevel()), nullptr);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              (std::vector<std::string>{"Bad level index, refresh the level indices."}));
    EXPECT_FALSE(levels->LoadNextLevel());
    EXPECT_EQ(levels->GetNextLevel(nullptr), nullptr);
}

TEST_F(LevelManagerTest, ReloadAndUnloadWithoutALevel) {
    EXPECT_FALSE(levels->ReloadLevel(true));
    // Unloading with nothing loaded is allowed and raises no event.
    levels->UnloadCurrentLevel();
    EXPECT_TRUE(events.empty());
    levels->LoadLevel(2);
    levels->UnloadCurrentLevel();
    EXPECT_EQ(levels->CurrentLevel(), nullptr);
    EXPECT_EQ(levels->CurrentLevelPrefab(), nullptr);
    EXPECT_EQ(events.back(), "unloaded:Level_2");
}

TEST_F(LevelManagerTest, ATemplateWithoutALevelIsRefused) {
    engine::Json root = {{"name", "NotALevel"}};
    auto bad = std::make_shared<engine::Template>("bad.template.json", root);
    Debug::ScopedCapture capture;
    EXPECT_EQ(levels->LoadLevel(bad), nullptr);
    EXPECT_EQ(capture.Messages(Debug::Severity::Error).size(), 1u);
    EXPECT_EQ(levels->CurrentLevelPrefab(), nullptr);
    EXPECT_TRUE(events.empty());
    // Destruction takes effect at the end of a frame, so the children are counted only after one
    // has passed.
    Frames(1);
    EXPECT_EQ(levels->transform().childCount(), 0u);
}

TEST_F(LevelManagerTest, ProgressionIsClampedReportedAndAlwaysRaised) {
    LevelProgression* progression = levels->LoadLevel(0)->Progression();
    ASSERT_NE(progression, nullptr);
    std::vector<float> heard;
    progression->onProgressionChanged.Add([&](float v) { heard.push_back(v); });
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    progression->SetValue(1.2f);
    progression->SetValue(0.5f);
    progression->SetValue(0.5f);
    progression->SetValue(-3);
    // 1.2 is cut to 1 and -3 to 0, with one assert for each, and the second 0.5 is passed on
    // although nothing changed. A listener has to accept repeated values.
    EXPECT_EQ(heard, (std::vector<float>{1, 0.5f, 0.5f, 0}));
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              (std::vector<std::string>{"Value must be between 0 and 1.", "Value must be between 0 and 1."}));
    EXPECT_EQ(progression->Value(), 0);
    EXPECT_EQ(levels->GetCurrentLevel<Level>(), levels->CurrentLevel());
}

}  // namespace

// Scenes: loading by name and build index, now or over several frames, and objects kept across loads.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "hook_recorder.h"

namespace {

using Strings = std::vector<std::string>;

// Scenes from the core fixtures are loaded into a world, and the tests compare root objects, hook
// calls, load notices and trace lines. LoadScene only files a request, which the next Frame
// carries out at its end; LoadSceneAsync needs several frames and reports through the operation it
// returns. The list of hook calls is shared between tests, so SetUp clears it, while the notices
// and trace lines belong to the fixture and start empty.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::ClearCalls();
        world.assets().AddRoot(std::string(BR_FIXTURES_DIR) + "/core");
        // The position in this list is the build index: first is 0 and second is 1.
        world.SetBuildScenes({"scenes/first.scene.json", "scenes/second.scene.json"});
        world.sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode mode) {
            loaded.push_back(scene.name() +
                             (mode == engine::LoadSceneMode::Single ? ":single" : ":additive"));
        });
        world.trace().SetCallback([this](const engine::Json& line) { trace.push_back(line); });
    }
    void Frame() { world.RunFrame(1.0f / 60.0f); }
    // Goes through the scenes in the order they are loaded, so an additive scene's roots come
    // last. The persistent scene is not among them.
    Strings RootNames() {
        Strings out;
        for (engine::Scene* s : world.loadedScenes())
            for (engine::GameObject* o : s->GetRootGameObjects()) out.push_back(o->name());
        return out;
    }

    engine::World world;
    Strings loaded;
    std::vector<engine::Json> trace;
};

TEST_F(SceneLoad, ByNameAtTheEndOfTheFrameReplacingTheLoadedScenes) {
    world.LoadScene("first");
    EXPECT_TRUE(RootNames().empty()) << "nothing happens before the end of the frame";
    Frame();
    EXPECT_EQ(RootNames(), (Strings{"Manager", "Player"}));
    EXPECT_EQ(world.activeScene().name(), "first");
    EXPECT_EQ(world.activeScene().buildIndex(), 0);

    // Drops the create and enable lines of the first load, so the list below covers one frame
    // only.
    coretest::ClearCalls();
    world.LoadScene(1);
    // The first scene's objects get their first full frame here, then each is disabled and
    // destroyed in turn. The new Level is created after the update hooks have passed, so it shows
    // only create and enable.
    Frame();
    EXPECT_EQ(RootNames(), (Strings{"Level"}));
    // The old scene ends before the new one starts.
    EXPECT_EQ(coretest::Calls(),
              (Strings{"first.manager.first", "first.player.first", "first.manager.update",
                       "first.player.update", "first.manager.late", "first.player.late",
                       "first.manager.disable", "first.manager.destroyed", "first.player.disable",
                       "first.player.destroyed", "second.level.create", "second.level.enable"}));
    EXPECT_EQ(loaded, (Strings{"first:single", "second:single"}));
    EXPECT_EQ(world.loadedScenes().size(), 1u);
}

TEST_F(SceneLoad, AdditiveKeepsTheLoadedScenes) {
    world.LoadScene("first");
    Frame();
    world.LoadScene("second", engine::LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(RootNames(), (Strings{"Manager", "Player", "Level"}));
    EXPECT_EQ(loaded, (Strings{"first:single", "second:additive"}));
}

TEST_F(SceneLoad, AsyncReportsProgressOverSeveralFramesAndIsDoneWhenTheSceneRuns) {
    auto op = world.LoadSceneAsync("second");
    // The value before any frame is recorded too, so the list begins at 0.
    std::vector<float> progress{op->progress()};
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed check, not an endless
    // loop.
    while (!op->isDone() && frames < 100) {
        Frame();
        ++frames;
        progress.push_back(op->progress());
        // The scene goes live in the same frame that completes the operation, so the roots may
        // only be required to be missing while it is unfinished.
        if (!op->isDone()) {
            EXPECT_TRUE(RootNames().empty()) << "not live before it is done";
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 3);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The value before the last must be below 1: full progress is reported only with completion.
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_EQ(op->error(), "");
    EXPECT_EQ(RootNames(), (Strings{"Level"}));
    EXPECT_EQ(coretest::Calls(), (Strings{"second.level.create", "second.level.enable"}));
    EXPECT_EQ(loaded, (Strings{"second:single"}));
}

TEST_F(SceneLoad, AsyncByBuildIndex) {
    auto op = world.LoadSceneAsync(0, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 10 && !op->isDone(); ++i) Frame();
    EXPECT_EQ(op->error(), "");
    EXPECT_EQ(loaded, (Strings{"first:additive"}));
    {
        // The bad index below logs an error; this sink swallows it and is gone at the end of the
        // block.
        engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
        auto bad = world.LoadSceneAsync(5);
        // Only indices 0 and 1 exist, so the operation fails at once and is done without a Frame.
        EXPECT_TRUE(bad->isDone());
        EXPECT_EQ(bad->error(), "no scene with build index 5");
    }
}

TEST_F(SceneLoad, WritesASceneLoadedTraceLine) {
    // The callback gets its lines without a stream as well.
    world.trace().SetStream(nullptr);
    world.LoadScene("second");
    Frame();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0]["event"], "scene_loaded");
    EXPECT_EQ(trace[0]["scene"], "second");
    EXPECT_EQ(trace[0]["mode"], "single");
    EXPECT_EQ(trace[0]["buildIndex"], 1);
    EXPECT_EQ(trace[0]["frame"], 1);
}

TEST_F(SceneLoad, AnObjectKeptAcrossLoadsSurvivesThem) {
    world.LoadScene("first");
    Frame();
    // Roots are Manager, then Player, so index 1 is the player.
    engine::GameObject* player = world.activeScene().GetRootGameObjects()[1];
    // A weak handle shows whether the object survived, which the raw pointer could not.
    engine::Ref<engine::GameObject> kept(player);
    // Has to come before the next load, which would otherwise destroy the player with its scene.
    world.DontDestroyOnLoad(player);
    world.LoadScene("second");
    Frame();
    world.LoadScene("first");
    Frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(&kept->scene(), &world.persistentScene());
    EXPECT_EQ(RootNames(), (Strings{"Manager", "Player"})) << "the kept one is not in a loaded scene";
    auto calls = coretest::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first.player.destroyed"), 0);
    // Only the first Manager was destroyed, when second replaced its scene; the one from the last
    // load is still alive.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first.manager.destroyed"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first.player.create"), 2)
        << "the kept one and the new copy";
}

TEST_F(SceneLoad, AFailedLoadLeavesTheLoadedScenesAsTheyWere) {
    std::vector<std::string> errors;
    engine::log::ScopedSink sink([&](engine::log::Severity, std::string_view m) { errors.emplace_back(m); });
    world.LoadScene("first");
    Frame();
    // Three requests that cannot succeed, an unknown name, an index out of range and an unknown
    // name loaded asynchronously, account for the three errors counted below.
    world.LoadScene("nowhere");
    world.LoadScene(7);
    auto op = world.LoadSceneAsync("nowhere");
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(op->error().find("nowhere"), std::string::npos);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(RootNames(), (Strings{"Manager", "Player"}));
    // Failed loads send no notice, so only the first scene is listed.
    EXPECT_EQ(loaded, (Strings{"first:single"}));
}

TEST_F(SceneLoad, BuildPathsThatLeaveTheAssetsFolderAreRefused) {
    // This path climbs out of core and straight back in, so it leads to a scene file that exists.
    // It is refused for leaving the folder, not for a missing file.
    world.SetBuildScenes({"../core/scenes/first.scene.json"});
    auto op = world.LoadSceneAsync("first");
    for (int i = 0; i < 5 && !op->isDone(); ++i) Frame();
    EXPECT_NE(op->error().find("leaves the assets folder"), std::string::npos) << op->error();
    EXPECT_TRUE(RootNames().empty());
}

}  // namespace

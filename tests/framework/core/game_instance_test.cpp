/*
 * Runs GameInstance in a small world, with scenes loaded from fixtures or objects built by hand,
 * and checks its manager list, its typed lookups and its scene loading. Test managers write their
 * callbacks to a shared Journal, so order is checked by reading or searching that list. Some tests
 * clear it again after the first load to keep only the entries that follow. The instance is
 * reached through static calls, but its loads and its destruction move on only as the test runs
 * frames.
 */
#include "framework/core/game_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "framework/support/recording.h"
#include "support/test_paths.h"

using namespace Quorvix::Framework;
using namespace testing_support;

namespace {

class GameInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Journal is reached without a fixture object, so entries left by an earlier test
        // would otherwise be found by Has and IndexOf.
        Journal().clear();
        world.assets().AddRoot(FrameworkFixture(""));
        world.SetBuildScenes(
            {FrameworkFixture("instance_first.scene.json"), FrameworkFixture("instance_second.scene.json"),
             FrameworkFixture("empty.scene.json"), FrameworkFixture("gameflow_first.scene.json")});
    }
    // LoadSceneFileNow returns an error text, empty on success. A failed assertion leaves only
    // this helper, so the calling test carries on.
    void Load(const std::string& file) { ASSERT_EQ(world.LoadSceneFileNow(FrameworkFixture(file)), ""); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    int64_t Now() const { return world.time().frameCount; }
    static bool Has(const std::string& entry) {
        return std::find(Journal().begin(), Journal().end(), entry) != Journal().end();
    }
    // Matches only the start of an entry, which leaves the frame stamp after "@" open; Has needs
    // the complete text. A missing entry gives -1, which callers have to rule out before they
    // compare positions.
    static long IndexOf(const std::string& prefix) {
        for (size_t i = 0; i < Journal().size(); ++i)
            if (Journal()[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1;
    }
    static std::vector<std::string> Tags(const GameInstance& gi) {
        std::vector<std::string> out;
        // Works only while every manager is a RecordingPersistentManager, as the result of the
        // cast is used at once.
        for (const auto& m : gi.Managers())
            out.push_back(engine::Cast<RecordingPersistentManager>(m.get())->tag);
        return out;
    }

    engine::World world;
};

TEST_F(GameInstanceTest, InitialisationDropsEmptyEntriesAndAppendsActiveChildrenOnce) {
    Load("instance_first.scene.json");
    GameInstance* gi = GameInstance::Instance();
    ASSERT_NE(gi, nullptr);
    // Compares the whole list, so a wrong order, a leftover empty entry or a manager added twice
    // would all fail.
    EXPECT_EQ(Tags(*gi), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_FALSE(Has("Off.create"));
    // Being in the persistent scene lets the instance outlast a change of scene, which the test
    // with the second instance depends on.
    EXPECT_EQ(&gi->gameObject().scene(), &world.persistentScene());
    EXPECT_EQ(GameInstance::InstanceGameObject(), &gi->gameObject());
}

TEST_F(GameInstanceTest, PersistentLookupIsASinglePassOverTheList) {
    // Children in order: a Derived entry, then an exact Recording entry.
    auto* root = world.CreateObject("GameInstance");
    auto* d = world.CreateObject("D", &root->transform())->AddComponent<DerivedPersistentManager>();
    d->tag = "derived";
    auto* b = world.CreateObject("B", &root->transform())->AddComponent<RecordingPersistentManager>();
    b->tag = "base";
    // Added last, so that both children exist when the instance collects its managers.
    root->AddComponent<GameInstance>();

    struct Case {
        const engine::TypeInfo* wanted;
        bool considerSubclass;
        PersistentManager* expected;
    };
    // The first match in list order wins. With subclasses allowed, RecordingPersistentManager
    // gives d, which stands before b; without them d is passed over and b is returned. An exact
    // search for PersistentManager gives null, as neither entry is of just that type.
    const Case cases[] = {
        {&RecordingPersistentManager::StaticType(), true, d},
        {&RecordingPersistentManager::StaticType(), false, b},
        {&DerivedPersistentManager::StaticType(), true, d},
        {&DerivedPersistentManager::StaticType(), false, d},
        {&PersistentManager::StaticType(), false, nullptr},
        {&PersistentManager::StaticType(), true, d},
        {&LoadingScreenManager::StaticType(), true, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameInstance::GetPersistentManager(*c.wanted, c.considerSubclass), c.expected)
            << c.wanted->Name() << " considerSubclass=" << c.considerSubclass;
    EXPECT_EQ(GameInstance::GetPersistentManager<RecordingPersistentManager>(false), b);
}

TEST_F(GameInstanceTest, ASecondInstanceDestroysItselfWithItsChildren) {
    Load("instance_first.scene.json");
    GameInstance* first = GameInstance::Instance();
    world.LoadScene("instance_second");
    Frames(2);

    EXPECT_EQ(GameInstance::Instance(), first);
    EXPECT_FALSE(Has("Copy.create"));
    // Searches the roots of all loaded scenes, because Instance() alone would not show a copy that
    // is still alive somewhere.
    for (engine::Scene* s : world.loadedScenes())
        for (engine::GameObject* root : s->GetRootGameObjects()) EXPECT_NE(root->name(), "GameInstanceCopy");
    EXPECT_EQ(world.activeScene().name(), "instance_second");
    // The surviving instance heard the load; its managers are still the three of the first scene.
    EXPECT_TRUE(Has("B.loaded:instance_second@1"));
    EXPECT_EQ(Tags(*first), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(GameInstanceTest, LookupsGiveNoneWithoutAGameflowManagerOrInstance) {
    {
        // The capture covers only the calls made without an instance. It ends before the scene is
        // loaded, so the lookups in the second half run with no expected assertion around them.
        Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
        EXPECT_EQ(GameInstance::GetManager<TestManager>(), nullptr);
        EXPECT_EQ(capture.Messages(Quorvix::Debug::Severity::Assert),
                  (std::vector<std::string>{"There is no GameInstance."}));
        EXPECT_EQ(GameInstance::GetPersistentManager<RecordingPersistentManager>(), nullptr);
        EXPECT_EQ(GameInstance::GetCharacter(), nullptr);
    }
    Load("instance_first.scene.json");
    // From here on there is an instance but no gameflow manager, and the lookups that go through
    // one still have to give null.
    EXPECT_EQ(GameInstance::GameflowMgr(), nullptr);
    EXPECT_EQ(GameInstance::GetManager<TestManager>(), nullptr);
    EXPECT_EQ(GameInstance::GetPlayerController(), nullptr);
}

TEST_F(GameInstanceTest, GameflowManagerIsCreatedFirstAndAnswersTypedLookups) {
    Load("gameflow_first.scene.json");
    // The looker stands first in the file, yet already sees the gameflow manager.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"lookup.found"}));
    ASSERT_NE(GameInstance::GetGameflowManager<TestGameflowManager>(), nullptr);
    EXPECT_EQ(GameInstance::GetGameflowManager<OtherGameflowManager>(), nullptr);
    EXPECT_NE(GameInstance::GetGameflowManager<GameflowManager>(), nullptr);

    auto* derived = GameInstance::GetManager<DerivedTestManager>(false);
    auto* exact = GameInstance::GetManager<TestManager>(false);
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_NE(static_cast<TestManager*>(derived), exact);
    // With subclasses allowed the derived manager is returned even though an exact TestManager
    // exists, so an exact match gets no preference. Callers who need it must pass false.
    EXPECT_EQ(GameInstance::GetManager<TestManager>(true), derived);
}

TEST_F(GameInstanceTest, LoadSceneWithoutLoadingScreen) {
    Load("instance_first.scene.json");
    Journal().clear();
    Frames(1);
    const int64_t asked = Now();
    GameInstance::LoadScene("empty");
    const std::string at = "@" + std::to_string(asked);
    // The exits carry the frame in which LoadScene was called, and no frame has run since, so they
    // happen inside the call, in list order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.exit" + at, "A.exit" + at, "C.exit" + at}));
    EXPECT_EQ(GameInstance::Instance()->ToLoadSceneName(), "empty");

    int64_t loadedAt = -1;
    // The number of frames a load takes is left open, up to ten. The entry must carry the current
    // frame, so loadedAt is the frame in which the managers heard of the load.
    for (int i = 0; i < 10 && loadedAt < 0; ++i) {
        Frames(1);
        if (Has("B.loaded:empty@" + std::to_string(Now()))) loadedAt = Now();
    }
    // Fails both when the load never came, as loadedAt is then -1, and when it finished in the
    // frame that asked for it.
    ASSERT_GT(loadedAt, asked);
    EXPECT_EQ(world.activeScene().name(), "empty");
    EXPECT_EQ(world.routines().Count(), 1u);
    Frames(1);  // the routine sees the load done and waits one more frame
    EXPECT_EQ(world.routines().Count(), 1u);
    Frames(1);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(GameInstanceTest, LoadSceneWithLoadingScreen) {
    Load("instance_with_screen.scene.json");
    auto* screen = GameInstance::GetPersistentManager<FakeLoadingScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameInstance::Instance()->LoadingScreenMgr(), screen);
    Journal().clear();

    GameInstance::LoadScene("empty");
    // Twenty frames have to cover showing the screen, the load and hiding it again. The checks
    // below compare order only, so the length of each part may change within that limit.
    for (int i = 0; i < 20; ++i) Frames(1);

    long shown = IndexOf("screen.show");
    long displayed = IndexOf("screen.displayed");
    long firstExit = IndexOf("A.exit");
    long hide = IndexOf("screen.hide");
    long hidden = IndexOf("screen.hidden");
    // Checked first because a missing entry is -1 and would pass as coming before the others.
    ASSERT_GE(shown, 0);
    ASSERT_GT(displayed, shown);
    EXPECT_GT(firstExit, displayed);
    EXPECT_GT(IndexOf("B.exit"), firstExit);
    EXPECT_GT(IndexOf("A.loaded:empty"), firstExit);
    ASSERT_GT(hide, IndexOf("A.loaded:empty"));
    // Full progress must be the entry directly before the hide, so the screen is never taken away
    // at a lower value.
    EXPECT_EQ(Journal()[static_cast<size_t>(hide - 1)], "screen.progress:1");
    ASSERT_FALSE(screen->progress.empty());
    EXPECT_EQ(screen->progress.back(), 1.0f);
    for (float p : screen->progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
    EXPECT_GT(hidden, hide);
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());
    EXPECT_EQ(world.activeScene().name(), "empty");
}

TEST_F(GameInstanceTest, SceneLoadingStaysMarkedUntilTheScreenIsHidden) {
    Load("instance_with_screen.scene.json");
    GameInstance::LoadScene("empty");
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());  // the screen is still fading in
    // The flag is false right after the request, true three frames later and false again after
    // twenty more. It therefore can't tell whether a load has been asked for.
    Frames(3);
    EXPECT_TRUE(GameInstance::Instance()->IsLoadingScene());
    Frames(20);
    EXPECT_FALSE(GameInstance::Instance()->IsLoadingScene());
}

TEST_F(GameInstanceTest, ScenesInfoIsAPrivateCopyAndLoadsByIndex) {
    Load("instance_with_screen.scene.json");
    ScenesInfo* info = GameInstance::GetScenesInfo();
    ASSERT_NE(info, nullptr);
    // The library returns a different object for the same file, so a change to the instance's copy
    // doesn't reach the shared asset.
    EXPECT_NE(info, world.assets().LoadAsset("scenes_info.asset.json").get());
    // This index belongs to ScenesInfo. In the build scenes of SetUp "empty" stands third, at
    // index 2, so the two numberings can't be mixed.
    EXPECT_EQ(info->GetScene("empty"), 1);
    EXPECT_EQ(info->GetScene("missing"), -1);

    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    EXPECT_EQ(info->GetSceneName(3), "");
    EXPECT_EQ(capture.Reports().size(), 1u);
    // GetScene gives -1 for an unknown name, so this is what passing on a failed lookup does: no
    // scene name is set. The report count was checked before this call and says nothing about it.
    GameInstance::LoadScene(-1);
    EXPECT_EQ(GameInstance::Instance()->ToLoadSceneName(), "");

    GameInstance::LoadScene(1);
    EXPECT_EQ(GameInstance::Instance()->ToLoadSceneName(), "empty");
    Frames(20);
    EXPECT_EQ(world.activeScene().name(), "empty");
}

TEST_F(GameInstanceTest, TheInstanceIsClearedWhenDestroyed) {
    Load("instance_first.scene.json");
    ASSERT_NE(GameInstance::Instance(), nullptr);
    world.Destroy(&GameInstance::Instance()->gameObject());
    // Instance() is checked only after a frame has run, and must then be null instead of pointing
    // to the destroyed object.
    Frames(1);
    EXPECT_EQ(GameInstance::Instance(), nullptr);
    Quorvix::Debug::ScopedCapture capture(Quorvix::Debug::Assertions::Expected);
    // LoadScene is static and can be called with no instance left; it then makes one report.
    GameInstance::LoadScene("empty");
    EXPECT_EQ(capture.Reports().size(), 1u);
}

}  // namespace

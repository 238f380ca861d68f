// Loading data files: settings of every kind, references, templates with overrides, assets,
// scene-wired events, and copies of templates and of live objects.
#include <gtest/gtest.h>

#include "data_types.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

namespace {

using datatest::Settings;
using engine::GameObject;

// Each test gets a fresh World with the fixture scene already loaded, so changes made in one test
// can't reach another. The pointers in roots are borrowed from that world: they are good only
// while the objects live. If two roots had the same name, the later one would replace the earlier.
class Loading : public ::testing::Test {
protected:
    // The asset root has to be added before the scene is loaded, because the scene is named by a
    // path relative to it. A failed ASSERT here keeps the test body from running, so the bodies
    // can rely on roots being filled.
    void SetUp() override {
        world.assets().AddRoot(std::string(BR_FIXTURES_DIR) + "/core");
        ASSERT_EQ(world.LoadSceneFileNow("scenes/world.scene.json"), "");
        for (GameObject* o : world.activeScene().GetRootGameObjects()) roots[o->name()] = o;
    }
    // The part before the first slash names a root and the rest is handed to Transform::Find.
    // "First/Glow" has its slash at 5, giving "First" and "Glow"; a path without a slash is a root
    // name as a whole. An unknown root throws from at(), while the child and its Settings must
    // exist, as both pointers are dereferenced directly.
    Settings& SettingsOf(const std::string& path) {
        auto slash = path.find('/');
        GameObject* go = roots.at(path.substr(0, slash));
        if (slash != std::string::npos) go = &go->transform().Find(path.substr(slash + 1))->gameObject();
        return *go->GetComponent<Settings>();
    }

    engine::World world;
    std::map<std::string, GameObject*> roots;
};

TEST_F(Loading, ReadsEverySettingAndKeepsDefaultsForTheRest) {
    Settings& s = SettingsOf("Spawner");
    EXPECT_FLOAT_EQ(s.speed, 4);
    EXPECT_EQ(s.count, 7);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.label, "spawner");
    EXPECT_EQ(s.offset, engine::Vec3(1, 2, 3));
    // The divisor is a float on purpose: 128 / 255 in integers would be 0, while this gives about
    // 0.502.
    EXPECT_EQ(s.tint, engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(s.mood, datatest::Mood::Angry);
    EXPECT_FLOAT_EQ(s.span.min, 0) << "a record keeps the fields the file leaves out";
    EXPECT_FLOAT_EQ(s.span.max, 5);

    // An object's active flag and a component's enabled flag are separate, and both are expected
    // off here. An inactive root is still listed by GetRootGameObjects, which is how it got into
    // the map.
    Settings& defaults = SettingsOf("Hidden");
    EXPECT_FLOAT_EQ(defaults.speed, 2.5f);
    EXPECT_EQ(defaults.label, "none");
    EXPECT_FALSE(defaults.IsEnabled());
    EXPECT_FALSE(roots.at("Hidden")->activeSelf());

    GameObject* spawner = roots.at("Spawner");
    EXPECT_EQ(spawner->layer(), 5);
    EXPECT_EQ(spawner->transform().localPosition(), engine::Vec3(1, 2, 3));
    // The direction comes out of a rotation, so it is compared within a tolerance; exact equality
    // would fail on rounding.
    EXPECT_NEAR(spawner->transform().forward().x, 1, 1e-5);
    EXPECT_EQ(spawner->transform().localScale(), engine::Vec3(2, 2, 2));
}

TEST_F(Loading, ResolvesReferencesByIdAndChildPathToTheWantedType) {
    Settings& s = SettingsOf("Spawner");
    GameObject* first = roots.at("First");
    GameObject* glow = &first->transform().Find("Glow")->gameObject();
    EXPECT_EQ(s.target.get(), glow);
    EXPECT_EQ(s.anchor.get(), &first->transform()) << "an object's id gives its Transform when one is wanted";
    // This must be an ASSERT: the lines below index the list.
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[0].get(), &first->transform());
    EXPECT_EQ(s.points[1].get(), &glow->transform());
    EXPECT_EQ(s.peer.get(), nullptr);
}

TEST_F(Loading, EachUseOfATemplatePointsItsInsideReferencesAtItself) {
    // The two Settings of a template point at each other through peer, so the links are checked in
    // both directions for each use.
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        Settings& main = SettingsOf(name);
        Settings& glow = SettingsOf(std::string(name) + "/Glow");
        EXPECT_EQ(main.target.get(), &glow.gameObject());
        EXPECT_EQ(main.peer.get(), &glow);
        EXPECT_EQ(glow.peer.get(), &main);
    }
    // Guards the loop above against passing with one Glow shared by both uses.
    EXPECT_NE(&SettingsOf("First/Glow"), &SettingsOf("Second/Glow"));
}

TEST_F(Loading, OverridesReplaceTemplateSettingsOfTheRootAndOfChildren) {
    EXPECT_FLOAT_EQ(SettingsOf("First").speed, 7);
    EXPECT_EQ(SettingsOf("First").label, "pickup") << "settings not overridden keep the template's";
    EXPECT_EQ(SettingsOf("First/Glow").label, "first glow");
    EXPECT_EQ(SettingsOf("Second/Glow").label, "glow");
    // An overridden list of references holds only the override's entries.
    ASSERT_EQ(SettingsOf("First").points.size(), 1u);
    // An override in the scene can point at a scene object outside the template, here Spawner's
    // Transform.
    EXPECT_EQ(SettingsOf("First").points[0].get(), &roots.at("Spawner")->transform());
    EXPECT_EQ(SettingsOf("Second").points.size(), 2u);
    // The use's own name, placement and extra children.
    GameObject* first = roots.at("First");
    EXPECT_EQ(first->transform().localPosition(), engine::Vec3(0, 0, 5));
    EXPECT_NE(first->transform().Find("Extra"), nullptr);
    // First's extra child must not leak into the template or into its other use, so Second keeps a
    // single child.
    EXPECT_EQ(roots.at("Second")->transform().childCount(), 1u);
}

TEST_F(Loading, AssetsAreSharedByPathAndEventsCallTheirWiredMethods) {
    Settings& spawner = SettingsOf("Spawner");
    ASSERT_TRUE(spawner.tuning);
    EXPECT_FLOAT_EQ(spawner.tuning->speed, 4.5f);
    EXPECT_EQ(spawner.tuning->names, (std::vector<std::string>{"slow", "fast"}));
    EXPECT_EQ(spawner.tuning, SettingsOf("First").tuning);
    EXPECT_EQ(spawner.tuning->path(), "assets/tuning.asset.json");

    spawner.Fire();
    EXPECT_EQ(SettingsOf("First").count, 4);
    SettingsOf("Second").Fire();
    EXPECT_EQ(SettingsOf("Second/Glow").count, 4);
    // Checked after both events have fired: Second's event moves its own Glow to 4, while the Glow
    // of the other use stays at 3.
    EXPECT_EQ(SettingsOf("First/Glow").count, 3);
}

TEST_F(Loading, CopiesOfATemplateAreIndependentAndNestedTemplatesKeepTheirOverrides) {
    Settings& spawner = SettingsOf("Spawner");
    ASSERT_TRUE(spawner.spawn);
    // One copy is made without a parent and one under Spawner, so both forms of Instantiate are
    // covered by the checks below.
    GameObject* a = world.Instantiate(*spawner.spawn);
    GameObject* b = world.Instantiate(*spawner.spawn, &roots.at("Spawner")->transform());
    ASSERT_TRUE(a && b);
    auto inner = [](GameObject* crate) {
        return crate->transform().Find("Inner")->gameObject().GetComponent<Settings>();
    };
    EXPECT_FLOAT_EQ(inner(a)->speed, 9);
    EXPECT_EQ(inner(a)->transform().Find("Glow")->gameObject().GetComponent<Settings>()->label, "crate glow");
    // The peer of Inner must be a direct child of that same Inner. Checking both copies matters:
    // if they shared one peer, its parent could match only one of them.
    EXPECT_EQ(inner(a)->peer->transform().parent(), &inner(a)->transform());
    EXPECT_EQ(inner(b)->peer->transform().parent(), &inner(b)->transform());
    EXPECT_EQ(b->transform().parent(), &roots.at("Spawner")->transform());
}

TEST_F(Loading, ACopyOfALiveObjectRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* original = roots.at("First");
    Settings& originalMain = SettingsOf("First");
    originalMain.count = 42;                         // live state is copied
    // Target pointed at First's own Glow until now. Changing it before the copy shows that inside
    // or outside is decided from the live value, not from what the template said.
    originalMain.target.Reset(roots.at("Spawner"));  // a reference to outside the copy
    originalMain.transform().Find("Glow")->gameObject().SetActive(false);

    GameObject* copy = world.Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    Settings& main = *copy->GetComponent<Settings>();
    // Find still reaches Glow although it was made inactive before the copy.
    Settings& glow = *copy->transform().Find("Glow")->gameObject().GetComponent<Settings>();
    EXPECT_EQ(main.count, 42);
    EXPECT_EQ(main.target.get(), roots.at("Spawner")) << "outside references are kept";
    EXPECT_EQ(main.peer.get(), &glow) << "inside references point into the copy";
    EXPECT_EQ(glow.peer.get(), &main);
    EXPECT_EQ(main.points[0].get(), &roots.at("Spawner")->transform());
    EXPECT_EQ(main.tuning, originalMain.tuning) << "assets are shared, not copied";
    EXPECT_FALSE(glow.gameObject().activeSelf());
    EXPECT_NE(copy->transform().Find("Extra"), nullptr);

    main.Fire();  // the copied event calls the copy's glow
    EXPECT_EQ(glow.count, 4);
}

TEST(AssetCopies, APrivateCopyHasTheSameSettingsAndNoPath) {
    engine::World world;
    world.assets().AddRoot(std::string(BR_FIXTURES_DIR) + "/core");
    // LoadAsset returns a more general asset pointer; the cast gives null if the file holds
    // another type, which the ASSERT below catches.
    auto stored =
        std::dynamic_pointer_cast<datatest::Tuning>(world.assets().LoadAsset("assets/tuning.asset.json"));
    ASSERT_TRUE(stored);
    auto copy = engine::CloneAsset(*stored);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, stored);
    EXPECT_EQ(copy->names, stored->names);
    EXPECT_EQ(copy->path(), "");
    // Writing to the copy and reading the stored asset shows that the two don't share their
    // settings.
    copy->speed = 99;
    EXPECT_FLOAT_EQ(stored->speed, 4.5f);
}

}  // namespace

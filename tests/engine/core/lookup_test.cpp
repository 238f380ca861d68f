// Component lookups on an object, its children and its parents; type identity from the registry.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

using coretest::EarlyRecorder;
using coretest::LateRecorder;
using coretest::Recorder;

// Each test gets its own small object tree and asks for components from different starting
// objects. Every object carries one recorder whose tag equals the object's name, so Tags can turn
// a result list into names, and one comparison checks both which components were found and in
// which order. The cast in Tags is unchecked: it may only be given lists whose members are all
// Recorder or a class derived from it. The last test leaves the tree and compares the type
// descriptions themselves.
std::vector<std::string> Tags(const std::vector<engine::Component*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(static_cast<Recorder*>(c)->tag);
    return out;
}

// root(plain) -> a(early) -> a1(late, inactive)
//             -> b(plain) -> b1(plain)
class Lookups : public ::testing::Test {
protected:
    // Parents come before their children because Add needs the parent's transform. The three
    // recorder classes form a chain, LateRecorder from EarlyRecorder from Recorder, so asking for
    // Recorder can match on all five objects.
    void SetUp() override {
        root = Add<Recorder>("root", nullptr);
        a = Add<EarlyRecorder>("a", root);
        a1 = Add<LateRecorder>("a1", a);
        b = Add<Recorder>("b", root);
        b1 = Add<Recorder>("b1", b);
        a1->SetActive(false);
    }
    template <class T>
    engine::GameObject* Add(const std::string& tag, engine::GameObject* parent) {
        engine::GameObject* go = world.CreateObject(tag, parent ? &parent->transform() : nullptr);
        go->AddComponent<T>()->tag = tag;
        return go;
    }
    engine::World world;
    // These hold no value until SetUp has run.
    engine::GameObject *root, *a, *a1, *b, *b1;
};

TEST_F(Lookups, ChildrenAreSearchedDepthFirstParentsBeforeChildren) {
    const engine::TypeInfo& type = Recorder::StaticType();
    // The flag decides whether inactive objects count. The whole branch of a is finished before b
    // is visited, so a1 comes ahead of b.
    EXPECT_EQ(Tags(root->GetComponentsInChildren(type, true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1"}));
    EXPECT_EQ(Tags(root->GetComponentsInChildren(type, false)),
              (std::vector<std::string>{"root", "a", "b", "b1"}));
    // The only LateRecorder sits on the inactive a1, so the flag alone turns this answer from null
    // into a hit.
    EXPECT_EQ(root->GetComponentInChildren<LateRecorder>(false), nullptr);
    EXPECT_NE(root->GetComponentInChildren<LateRecorder>(true), nullptr);
    EXPECT_EQ(a1->GetComponentsInChildren<Recorder>(false).size(), 0u) << "an inactive start finds nothing";
}

TEST_F(Lookups, ParentsAreSearchedNearestFirst) {
    EXPECT_EQ(Tags(b1->GetComponentsInParent(Recorder::StaticType())),
              (std::vector<std::string>{"b1", "b", "root"}));
    // The search begins at the object itself: a1's LateRecorder already counts as an EarlyRecorder
    // and wins over the exact one on a.
    EXPECT_EQ(static_cast<Recorder*>(a1->GetComponentInParent(EarlyRecorder::StaticType(), true))->tag, "a1");
    // b1, b and root hold plain Recorders, and a is a sibling branch, not a parent.
    EXPECT_EQ(b1->GetComponentInParent<EarlyRecorder>(), nullptr);
}

TEST_F(Lookups, ExactClassOrSubclassAtAnyDepth) {
    struct Case {
        engine::GameObject* on;
        const engine::TypeInfo& asked;
        // When true, a subclass of the asked class no longer matches.
        bool exact;
        bool found;
    };
    const Case cases[] = {
        {a1, Recorder::StaticType(), false, true},      // two levels below
        {a1, Recorder::StaticType(), true, false},      // not the class itself
        {a1, LateRecorder::StaticType(), true, true},   // the class itself
        {a, LateRecorder::StaticType(), false, false},  // a base is not a subclass
        {a, engine::Component::StaticType(), false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.on->GetComponent(c.asked, c.exact) != nullptr, c.found)
            << c.on->name() << " asked " << c.asked.Name() << (c.exact ? " exactly" : "");

    const engine::TypeInfo& late = LateRecorder::StaticType();
    EXPECT_TRUE(late.IsSubclassOf(Recorder::StaticType()));
    EXPECT_FALSE(late.IsSubclassOf(late)) << "a class does not derive from itself";
    // Types are compared by address, so each class must have a single TypeInfo.
    EXPECT_EQ(late.Base(), &EarlyRecorder::StaticType());
    // The registry is searched by registered name, which differs here from the C++ class name.
    EXPECT_EQ(engine::TypeRegistry::Instance().Find("CoreLateRecorder"), &late);
    // The order belongs to each class: 50 here, although its direct base has -100.
    EXPECT_EQ(late.CreationOrder(), 50);
    EXPECT_EQ(EarlyRecorder::StaticType().CreationOrder(), -100);
    EXPECT_EQ(Recorder::StaticType().CreationOrder(), 0);
    ASSERT_NE(late.FindField("tag"), nullptr) << "settings of bases are inherited";
}

}  // namespace

// A set of handles keeps the order of insertion, whatever the addresses of its members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref_set.h"
#include "engine/core/world.h"
#include "hook_recorder.h"

namespace {

// Handles go into a set in a shuffled order, and the walk must follow that order through erasing,
// inserting again and destruction. Tags tests each handle before reading it, because a member
// whose target is gone keeps its place.
std::vector<std::string> Tags(const engine::RefSet<coretest::Recorder>& set) {
    std::vector<std::string> out;
    for (const auto& r : set) out.push_back(r ? r->tag : "(gone)");
    return out;
}

TEST(RefSet, IteratesInInsertionOrderAndRefusesDuplicates) {
    engine::World world;
    std::vector<coretest::Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d"}) {
        r.push_back(world.CreateObject(tag)->AddComponent<coretest::Recorder>());
        r.back()->tag = tag;
    }
    engine::RefSet<coretest::Recorder> set;
    // The indices pick c, a, d, b, which is neither the order of creation nor its reverse.
    for (int i : {2, 0, 3, 1}) EXPECT_TRUE(set.insert(engine::Ref<coretest::Recorder>(r[i])));
    EXPECT_FALSE(set.insert(engine::Ref<coretest::Recorder>(r[0])));
    EXPECT_EQ(Tags(set), (std::vector<std::string>{"c", "a", "d", "b"}));
    EXPECT_EQ(set.erase(engine::Ref<coretest::Recorder>(r[0])), 1u);
    EXPECT_EQ(set.erase(engine::Ref<coretest::Recorder>(r[0])), 0u);
    // An erased member loses its old place: c, d, b becomes c, d, b, a.
    set.insert(engine::Ref<coretest::Recorder>(r[0]));
    EXPECT_EQ(Tags(set), (std::vector<std::string>{"c", "d", "b", "a"}));
    EXPECT_EQ(set.count(engine::Ref<coretest::Recorder>(r[3])), 1u);
    world.Destroy(&r[3]->gameObject());
    // Destruction happens at the end of this frame; r[3] must not be used afterwards.
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(Tags(set), (std::vector<std::string>{"c", "(gone)", "b", "a"})) << "a destroyed member reads empty";
    set.clear();
    EXPECT_TRUE(set.empty());
}

}  // namespace

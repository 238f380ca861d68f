/*
 * Takes one object made in code through its whole life and compares the order of its hooks with a
 * fixed list. Each hook of the component appends its tag and the hook's name to a log reached
 * through a file-wide pointer. The pointer must therefore aim at a living vector before the
 * component is added, and it is cleared only after the world's block has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string>* gLog = nullptr;

class SmokeRecorder : public engine::Component {
    ENGINE_OBJECT(SmokeRecorder, engine::Component)
    std::string tag = "r";
    void OnCreate() override { gLog->push_back(tag + ".create"); }
    void OnFirstFrame() override { gLog->push_back(tag + ".first"); }
    void OnUpdate() override { gLog->push_back(tag + ".update"); }
    void OnEnable() override { gLog->push_back(tag + ".enable"); }
    void OnDisable() override { gLog->push_back(tag + ".disable"); }
    void OnDestroyed() override { gLog->push_back(tag + ".destroyed"); }
};

}  // namespace

ENGINE_DEFINE_TYPE(SmokeRecorder, "SmokeRecorder") {
    type.Field("tag", &SmokeRecorder::tag);
}

TEST(Smoke, LifecycleOfAnObjectMadeInCode) {
    std::vector<std::string> log;
    gLog = &log;
    {
        engine::World world;
        auto* go = world.CreateObject("A");
        auto* r = go->AddComponent<SmokeRecorder>();
        engine::Ref<SmokeRecorder> ref(r);
        world.RunFrame(1 / 60.f);
        world.RunFrame(1 / 60.f);
        world.Destroy(go);
        // Destroy leaves the object in place until the end of the next frame, so the reference
        // still resolves here and reads empty after that RunFrame.
        EXPECT_TRUE(ref);
        world.RunFrame(1 / 60.f);
        EXPECT_FALSE(ref);
    }
    // No update in the frame whose end destroys the object.
    std::vector<std::string> expected = {"r.create", "r.enable",  "r.first",    "r.update",
                                         "r.update", "r.disable", "r.destroyed"};
    EXPECT_EQ(log, expected);
    gLog = nullptr;
}

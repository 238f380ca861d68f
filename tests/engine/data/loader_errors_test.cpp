// Bad data files: one line naming the file, the object path and the field, and nothing left behind.
#include <gtest/gtest.h>

#include "../core/hook_recorder.h"
#include "data_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

namespace {

struct BadFile {
    const char* file;
    std::vector<const char*> expected;  // parts of the message, in order
};

// Parts are searched in the order written, so a new entry must list them as they occur in the
// message. The first part also decides which file the message must start with: the template's if
// it contains ".template.json:", otherwise the scene's. That is why template_cycle names the scene
// first and the template only in its second part.
const BadFile kBadFiles[] = {
    {"malformed.scene.json", {"malformed.scene.json: invalid JSON at line 2, column 16"}},
    {"unknown_type.scene.json", {"object 'Root/Child'", "unknown component type 'NoSuchComponent'"}},
    {"unknown_field.scene.json",
     {"object 'Ship', component 'CoreSettings'", "unknown field 'sped'", "known: speed"}},
    {"wrong_kind.scene.json",
     {"object 'Ship', component 'CoreSettings', field 'speed'", "expected a number, got a text \"fast\""}},
    {"wrong_kind_in_list.scene.json",
     {"field 'points'", "item 1", "expected a reference \"#id\", got a number 12"}},
    {"missing_id.scene.json",
     {"object 'Radar', component 'CoreSettings', field 'target'",
      "no object or component has the id 'ghost'"}},
    {"missing_child.scene.json", {"field 'target'", "'ship' has no child 'Wing'"}},
    {"wrong_target_type.scene.json", {"field 'peer'", "the reference \"#plain\" has no CoreSettings"}},
    // A reference is located where it was read, though it is resolved once the file is built: in
    // the template, under the template's own root name; in an override, under the use.
    {"ghost_in_template.scene.json",
     {"ghost_ref.template.json: object 'Inner', component 'CoreSettings', field 'target'",
      "no object or component has the id 'ghost'"}},
    {"override_ghost.scene.json",
     {"override_ghost.scene.json: object 'Use', component 'CoreSettings', field 'target'",
      "no object or component has the id 'ghost'"}},
    {"template_cycle.scene.json",
     {"template_cycle.scene.json: object '",
      "loop_a.template.json: templates and assets refer to each other in a loop",
      "loop_a.template.json -> loop_b.template.json -> loop_a.template.json"}},
    {"climbs_out.scene.json",
     {"object 'Sneaky'", "the path '../templates/pickup.template.json' leaves the assets folder"}},
    {"absolute_path.scene.json",
     {"object 'Sneaky', component 'CoreSettings', field 'tuning'", "'/etc/passwd' is absolute"}},
    {"duplicate_id.scene.json", {"object 'B'", "the id 'x' is used twice"}},
    {"bad_layer.scene.json", {"object 'A'", "'layer' must be a whole number from 0 to 31, got 32"}},
    {"out_of_range.scene.json", {"field 'speed'", "out of range"}},
    {"bad_override.scene.json",
     {"object 'Use'", "override 'Nope:CoreSettings': the template has no child 'Nope'"}},
    // The first key in the file's order that the kind of object may not have.
    {"object_with_use_keys.scene.json", {"object 'Plain'", "unknown key 'overrides' in an object"}},
    {"use_with_object_keys.scene.json", {"object 'Use'", "unknown key 'components' in a use of a template"}},
    {"unknown_key_first.scene.json", {"object 'Odd'", "unknown key 'zeta' in an object"}},
    {"too_deep.scene.json", {"object 'N0/N1/N2/N3/.../N97/N98/N99/N100'", "nested more than 100 deep"}},
    {"deep_values.scene.json", {"deep_values.scene.json: values nested more than 512 deep at line 1"}},
};

// Each case runs in a fresh World, so the zero counts checked after a failed load cannot be upset
// by another case.
class LoaderErrors : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        // The recorded calls live outside the fixture; those left by an earlier test would break
        // the check that no hook ran.
        coretest::ClearCalls();
        std::string fixtures = BR_FIXTURES_DIR;
        // Scenes are loaded as "bad/name", a path below the core folder. The bad folder is a root
        // as well, so that its files can also be named without the folder, as the expected
        // messages name the templates.
        world.assets().AddRoot(fixtures + "/core/bad");
        world.assets().AddRoot(fixtures + "/core");
    }
    // Sums over all loaded scenes, so a leftover object is counted whichever of them holds it.
    size_t ObjectCount() {
        size_t n = 0;
        for (engine::Scene* s : world.loadedScenes()) n += s->ObjectCount();
        return n;
    }
    engine::World world;
};

void ExpectOneLineInOrder(const std::string& message, const std::vector<const char*>& parts) {
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    size_t at = 0;
    for (const char* part : parts) {
        // The search resumes one character after the start of the previous match, so parts must
        // begin in order but may overlap. After a miss the position stays, and the remaining parts
        // are still checked and reported.
        size_t found = message.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing \"" << part << "\" in: " << message;
        if (found != std::string::npos) at = found + 1;
    }
}

TEST_P(LoaderErrors, GiveOneClearLineAndLeaveNothingHalfLoaded) {
    const BadFile& bad = GetParam();
    // Compared again after the load, which shows a scene left behind even if it holds no objects.
    size_t scenesBefore = world.loadedScenes().size();
    std::string error = world.LoadSceneFileNow(std::string("bad/") + bad.file);
    // Stops here on an empty error, since the checks below all read the message.
    ASSERT_FALSE(error.empty());
    // Errors inside a template name the template file; all others the scene file.
    std::string file = std::string(bad.expected[0]).find(".template.json:") != std::string::npos
                           ? std::string(bad.expected[0]).substr(0, std::string(bad.expected[0]).find(':'))
                           : std::string("bad/") + bad.file;
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    ExpectOneLineInOrder(error, bad.expected);
    // Forces long paths to be shortened. In too_deep the names N0 to N100 take 294 characters and
    // their slashes 100, so the full path alone would be 394 and the rest of the message would
    // pass the limit.
    EXPECT_LT(error.size(), 400u) << error;
    EXPECT_TRUE(coretest::Calls().empty()) << "no hook ran";
    EXPECT_EQ(ObjectCount(), 0u);
    EXPECT_EQ(world.loadedScenes().size(), scenesBefore);
    EXPECT_EQ(world.LiveComponentCount(), 0u);
}

// Here the test reads the scene itself and hands over its text with the bare file name. The
// expected parts leave out "bad/", so the same table fits both entry points.
TEST_P(LoaderErrors, TheSameThroughTheBytesEntryPoint) {
    const BadFile& bad = GetParam();
    std::string text = engine::ReadFileText(std::string(BR_FIXTURES_DIR) + "/core/bad/" + bad.file);
    std::string error = engine::LoadSceneFromBytes(world, text, bad.file);
    ASSERT_FALSE(error.empty());
    ExpectOneLineInOrder(error, bad.expected);
    EXPECT_EQ(ObjectCount(), 0u);
    EXPECT_TRUE(coretest::Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(BadFiles, LoaderErrors, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // the file name is cut at its first dot: malformed.scene.json becomes
                             // malformed. Two entries with the same stem would clash.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// Instantiate returns no error text, so the failure is seen as a null result and a logged line.
// The parent exists beforehand and must come out unchanged, with no half-built child attached.
TEST(LoaderErrorsInCopies, AFailedTemplateCopyLeavesNoObjectUnderItsParent) {
    engine::World world;
    world.assets().AddRoot(std::string(BR_FIXTURES_DIR) + "/core/bad");
    engine::GameObject* parent = world.CreateObject("parent");
    std::vector<std::string> errors;
    // errors is declared before the sink, which writes to it by reference, so it outlives the
    // sink. Each message is copied into a string because a string_view does not own its text.
    engine::log::ScopedSink sink([&](engine::log::Severity, std::string_view m) { errors.emplace_back(m); });
    // Read directly, so that building it is what meets the loop (at its use of loop_b).
    std::string file = std::string(BR_FIXTURES_DIR) + "/core/bad/loop_a.template.json";
    engine::Template tmpl("loop_a.template.json",
                          engine::ParseJson(engine::ReadFileText(file), file)["root"]);
    EXPECT_EQ(world.Instantiate(tmpl, &parent->transform()), nullptr);
    EXPECT_EQ(parent->transform().childCount(), 0u);
    // The one object is the parent itself: pieces of the failed copy must be gone from the scene,
    // not merely detached from the parent.
    EXPECT_EQ(world.activeScene().ObjectCount(), 1u);
    // One failure gives one logged line, even though the loop runs through several templates. The
    // assertion also guards the read of errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in a loop"), std::string::npos) << errors[0];
}

}  // namespace

// The edit-time check of a file: problems as lines, and nothing of the file left running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/hook_recorder.h"
#include "data_types.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

namespace {

// A component whose check fails for a negative value. It inherits value from its base, so the
// tests can set it from a file.
class Checked : public coretest::Quiet {
    ENGINE_OBJECT(Checked, coretest::Quiet)
    void Validate(engine::ValidationReport& report) const override {
        if (value < 0) report.Problem(*this, "value must not be negative");
    }
};

}  // namespace

// The body adds no settings of its own. The name given here is the one that files use as "type"
// and that reports print.
ENGINE_DEFINE_TYPE(Checked, "CoreChecked") {}

namespace {

std::string Write(const std::string& name, const std::string& text) {
    auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path.string();
}

TEST(Validate, ReportsComponentChecksAndLoadErrorsWithoutRunningAnything) {
    engine::World world;
    world.assets().AddRoot(std::string(BR_FIXTURES_DIR) + "/core");
    // The call record is shared between tests, so earlier entries must go or the check for no
    // hooks at the end would see them.
    coretest::ClearCalls();
    // The recorder sits in the file so that any hook run by the check would leave a trace. Of the
    // two checked components only the one with -1 should be reported.
    std::string scene = Write("check.scene.json", R"({"objects": [{"name": "Root", "children": [
        {"name": "Bad", "components": [{"type": "CoreRecorder"}, {"type": "CoreChecked", "value": -1}]},
        {"name": "Good", "components": [{"type": "CoreChecked", "value": 1}]}]}]})");
    auto problems = engine::ValidateFile(world, scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], scene + ": Root/Bad (CoreChecked): value must not be negative");

    auto broken =
        engine::ValidateFile(world, std::string(BR_FIXTURES_DIR) + "/core/bad/wrong_kind.scene.json");
    // A file that fails to load comes back as one entry in the list; nothing is thrown to the
    // caller.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("field 'speed'"), std::string::npos);

    EXPECT_TRUE(
        engine::ValidateFile(world, std::string(BR_FIXTURES_DIR) + "/core/templates/crate.template.json")
            .empty());
    EXPECT_TRUE(
        engine::ValidateFile(world, std::string(BR_FIXTURES_DIR) + "/core/assets/tuning.asset.json").empty());

    EXPECT_TRUE(coretest::Calls().empty()) << "no hook runs while checking";
    // The world has one scene even though this test never loaded any, and it must still be empty
    // after four files were checked.
    for (engine::Scene* s : world.loadedScenes()) EXPECT_EQ(s->ObjectCount(), 0u);
    EXPECT_EQ(world.loadedScenes().size(), 1u) << "checking adds no scene";
}

}  // namespace

// Templates that lead back to themselves through template uses, overrides or settings are refused
// when loaded and reported by validate, instead of building themselves until the stack runs out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data_types.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/loader.h"

namespace {

namespace fs = std::filesystem;

// Builds the text of a template whose single component names another template in its spawn
// setting, which is the link the checks follow. Both arguments are pasted in unescaped, so they
// must not contain quotes or backslashes.
std::string Spawning(const std::string& name, const std::string& target) {
    return R"({"root": {"name": ")" + name + R"(", "components": [{"type": "CoreSettings", "spawn": ")" +
           target + R"("}]}})";
}

// The map is sorted by file name, so the file that is loaded is the alphabetically first one, not
// the first one written in the case. A new case must name its entry file accordingly.
struct LoopCase {
    const char* name;
    std::map<std::string, std::string> files;  // the first one is loaded
    const char* problem;                       // "" when the files are fine
};

std::vector<LoopCase> Cases() {
    std::vector<LoopCase> cases = {
        {"itself_by_a_setting",
         {{"a.template.json", Spawning("A", "a.template.json")}},
         "a.template.json -> a.template.json"},
        {"through_a_use_and_an_override",
         {{"a.template.json", Spawning("A", "b.template.json")},
          {"b.template.json",
           R"({"root": {"name": "B", "children": [{"template": "c.template.json",
               "overrides": {"CoreSettings": {"spawn": "a.template.json"}}}]}})"},
          {"c.template.json", Spawning("C", "")}},
         "a.template.json -> b.template.json -> a.template.json"},
        {"diamond_without_a_loop",
         {{"a.template.json",
           R"({"root": {"name": "A", "children": [{"template": "b.template.json"}, {"template": "c.template.json"}]}})"},
          {"b.template.json", Spawning("B", "d.template.json")},
          {"c.template.json", Spawning("C", "d.template.json")},
          {"d.template.json", Spawning("D", "")}},
         ""},
    };
    LoopCase deep{"too_long_a_chain", {}, "more than 32 deep"};
    // Writes t100 to t139, each naming the next. The last one names t140, which doesn't exist, so
    // the check has to stop at the depth limit before it gets that far. Counting from 100 keeps
    // the names equally long, so their sorted order is the order of the chain and t100 is loaded
    // first.
    for (int i = 0; i < 40; ++i)
        deep.files["t" + std::to_string(100 + i) + ".template.json"] =
            Spawning("T", "t" + std::to_string(101 + i) + ".template.json");
    cases.push_back(deep);
    return cases;
}

// Runs once for each case with a folder of its own. The process id and the case name in the
// folder's name keep test processes running side by side from deleting each other's files.
class ReferenceLoopTest : public ::testing::TestWithParam<LoopCase> {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("br_loops_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream is destroyed at the end of the statement, which writes out and
        // closes the file before anything reads it.
        for (const auto& [name, text] : GetParam().files) std::ofstream(dir_ / name) << text;
        world_.assets().AddRoot(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    engine::World world_;
};

TEST_P(ReferenceLoopTest, IsFoundWhenLoadingAndWhenValidating) {
    const std::string first = GetParam().files.begin()->first;
    const std::string problem = GetParam().problem;
    std::string loadError;
    // Only DataError is caught, so any other exception fails the test. When nothing is thrown,
    // loadError stays empty, which is what the cases without a problem expect.
    try {
        world_.assets().LoadTemplate(first);
    } catch (const engine::DataError& e) {
        loadError = e.what();
    }
    // Validation runs in the same world after the load, so the problem has to be reported even
    // though the library has met these files before. It takes the full path on disk, while
    // LoadTemplate took the name under the asset root.
    std::vector<std::string> problems = engine::ValidateFile(world_, (dir_ / first).string());
    if (problem.empty()) {
        EXPECT_EQ(loadError, "");
        // The message is evaluated only when the check fails, and then problems has a first entry.
        EXPECT_TRUE(problems.empty()) << problems[0];
        return;
    }
    EXPECT_NE(loadError.find(problem), std::string::npos) << loadError;
    ASSERT_EQ(problems.size(), 1u);
    // The first word of the expected text is cut off, so the check doesn't depend on how the
    // report writes the first file, which was given by its full path. "a.template.json ->
    // a.template.json" becomes "-> a.template.json", and "more than 32 deep" becomes "than 32
    // deep".
    EXPECT_NE(problems[0].find(problem.substr(problem.find(' ') + 1)), std::string::npos) << problems[0];
    EXPECT_EQ(problems[0].find('\n'), std::string::npos);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the case names keep
// to them.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceLoopTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file checked once is not read again by later checks; what they learn from it must still add
// up: a chain made long by a part checked earlier is refused, and a file changed on disk after the
// caches were cleared is read again.
class CheckedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("br_checked_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        world_.assets().AddRoot(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Replaces a file that is already there. A stream doesn't create folders, so a name with a
    // subfolder needs that folder made first.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Gives the message of the refusal, or an empty string when the template loads. What the
    // library remembers from the load stays in world_ for later calls.
    std::string LoadError(const std::string& name) {
        try {
            world_.assets().LoadTemplate(name);
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return {};
    }

    fs::path dir_;
    engine::World world_;
};

TEST_F(CheckedFilesTest, AChainLongOnlyWithAnEarlierCheckedPartIsRefused) {
    for (int i = 0; i < 40; ++i)
        Write("t" + std::to_string(100 + i) + ".template.json",
              Spawning("T", i == 39 ? "" : "t" + std::to_string(101 + i) + ".template.json"));
    EXPECT_EQ(LoadError("t120.template.json"), "");  // 20 files: fine on its own
    // From t100 there are 20 unchecked files, t100 to t119, before the chain enters the part
    // checked above. Counting only those would stay under the limit; the remembered length of the
    // other 20 has to be added, which makes 40.
    EXPECT_NE(LoadError("t100.template.json").find("more than 32 deep"), std::string::npos);
}

TEST_F(CheckedFilesTest, AFileChangedAfterTheCachesAreClearedIsReadAgain) {
    Write("a.template.json", Spawning("A", "b.template.json"));
    Write("b.template.json", Spawning("B", ""));
    ASSERT_EQ(LoadError("a.template.json"), "");
    // Only b changes, and that closes the loop: a names b, and b now names a.
    Write("b.template.json", Spawning("B", "a.template.json"));
    world_.assets().ClearCaches();
    EXPECT_NE(LoadError("a.template.json").find("a.template.json -> b.template.json -> a.template.json"),
              std::string::npos);
}

TEST_F(CheckedFilesTest, AFileReadByTheCheckIsReadAgainAfterTheCachesAreCleared) {
    Write("a.template.json", Spawning("A", "b.template.json"));
    Write("b.template.json", Spawning("B", ""));
    ASSERT_EQ(LoadError("a.template.json"), "");  // the check has read b
    Write("b.template.json", Spawning("B2", ""));
    world_.assets().ClearCaches();
    // Until this line b was never asked for by name, only reached through a, so this covers a file
    // the library holds just because the check read it.
    EXPECT_EQ(world_.assets().LoadTemplate("b.template.json")->root().at("name"), "B2");
}

// Where a path was found is remembered, and forgotten when the folders or the caches change.
TEST_F(CheckedFilesTest, AResolvedPathFollowsNewFoldersAndClearedCaches) {
    const fs::path mounted = dir_ / "mounted";
    fs::create_directories(dir_ / "levels");
    fs::create_directories(mounted);
    Write("levels/l.template.json", Spawning("L", ""));
    // This first call also makes the library remember the place, which the mount added below must
    // override.
    EXPECT_EQ(world_.assets().Resolve("levels/l.template.json"), dir_ / "levels/l.template.json");
    Write("mounted/l.template.json", Spawning("M", ""));
    world_.assets().AddMount("levels", mounted);
    // The mount takes the place of the leading "levels" and wins over the asset root, although the
    // file under the root still exists.
    EXPECT_EQ(world_.assets().Resolve("levels/l.template.json"), mounted / "l.template.json");
    fs::remove(mounted / "l.template.json");
    // The file was deleted behind the library's back, so the remembered place has to be dropped
    // before the path can fall back to the root.
    world_.assets().ClearCaches();
    EXPECT_EQ(world_.assets().Resolve("levels/l.template.json"), dir_ / "levels/l.template.json");
}

}  // namespace

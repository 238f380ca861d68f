// The bytes entry point of the loader never crashes: mutated fixtures give a scene or one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../core/hook_recorder.h"
#include "data_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

namespace {

namespace fs = std::filesystem;

// Collects the text of each .json fixture in four folders, good and bad ones alike, as raw
// material for the mutations. A folder that does not exist makes the directory iterator throw, so
// a moved fixture folder is noticed at once.
std::vector<std::string> Seeds() {
    std::vector<std::string> out;
    for (const char* folder : {"scenes", "bad", "templates", "cli"})
        for (const auto& entry : fs::directory_iterator(fs::path(BR_FIXTURES_DIR) / "core" / folder))
            if (entry.path().extension() == ".json") {
                std::string text = engine::ReadFileText(entry.path());
                // Templates become scenes of their one root object, so that they load too.
                try {
                    // A template {"root": X} turns into the scene {"objects": [X]}. Files without
                    // a "root" keep their text exactly as it was read.
                    engine::Json tree = engine::ParseJson(text, "seed");
                    if (tree.is_object() && tree.contains("root"))
                        text = engine::Json{{"objects", engine::Json::array({tree["root"]})}}.dump();
                } catch (const engine::DataError&) {
                    // kept as it is: a seed that does not parse is still a good one to mutate
                }
                out.push_back(text);
            }
    std::sort(out.begin(), out.end());  // directory order is not fixed; the run must be
    return out;
}

// Replaces one value somewhere in the tree by a value of another kind.
void MutateTree(engine::Json& node, std::mt19937& rng) {
    // Mixes values of the wrong kind, numbers too large for 32 bits, broken references and paths,
    // and well-formed pieces of a scene. The well-formed ones get past the first checks and reach
    // code further in. The list is static, so it is built only once.
    static const engine::Json kReplacements[] = {nullptr,
                                                 true,
                                                 -1,
                                                 4294967296.0,
                                                 1e308,
                                                 "",
                                                 "#",
                                                 "#root/../x",
                                                 "../../etc/passwd",
                                                 engine::Json::array(),
                                                 engine::Json::object(),
                                                 engine::Json::array({1, "a", nullptr}),
                                                 {{"type", "CoreSettings"}},
                                                 {{"template", "templates/pickup.template.json"}},
                                                 "NoSuchComponent"};
    engine::Json* at = &node;
    // Walks down from the root, picking a random child at each level. It stops with a chance of
    // one in four per level, at a plain value, at an empty container or after 12 levels. Stopping
    // at the first level replaces the whole tree.
    for (int depth = 0; depth < 12 && (at->is_array() || at->is_object()) && !at->empty(); ++depth) {
        if (rng() % 4 == 0) break;
        size_t index = rng() % at->size();
        auto it = at->begin();
        // Objects cannot be indexed by number, so the iterator is moved forward instead, which
        // works for arrays and objects alike.
        std::advance(it, static_cast<long>(index));
        at = &*it;
    }
    *at = kReplacements[rng() % std::size(kReplacements)];
}

// Works on its own copy of the text and makes one to four edits: overwrite a byte, cut out up to
// 16 bytes, insert a token, or insert a piece of up to 63 bytes taken from the text itself.
std::string MutateBytes(std::string text, std::mt19937& rng) {
    static const char* kTokens[] = {"{",
                                    "}",
                                    "[",
                                    "]",
                                    ",",
                                    ":",
                                    "\"",
                                    "\\",
                                    "\"#",
                                    "null",
                                    "1e999",
                                    "-0",
                                    "\xff",
                                    "\x00",
                                    "\"children\": [",
                                    "\"template\": "};
    int edits = 1 + static_cast<int>(rng() % 4);
    // An edit can remove the last bytes, and the position is a remainder by the length, so the
    // loop has to end once the text is empty.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        size_t at = rng() % text.size();
        switch (rng() % 4) {
            case 0:
                text[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                // May ask for more bytes than are left; erase then stops at the end of the text.
                // The substr below is cut short in the same way.
                text.erase(at, 1 + rng() % 16);
                break;
            case 2:
                text.insert(at, kTokens[rng() % std::size(kTokens)]);
                break;
            default:
                text.insert(at, text.substr(rng() % text.size(), rng() % 64));
                break;
        }
    }
    return text;
}

TEST(LoaderFuzz, MutatedFilesNeverCrashAndFailCleanly) {
    std::vector<std::string> seeds = Seeds();
    // Guards the remainder by the number of seeds further down and shows that the fixtures were
    // really found.
    ASSERT_GT(seeds.size(), 10u);
    // The fixed seed and the sorted texts make the same build repeat the same mutations, so the
    // round number in a failure message is enough to find the case again.
    std::mt19937 rng(20261223);
    engine::log::ScopedSink quiet([](engine::log::Severity, std::string_view) {});
    int loaded = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = seeds[rng() % seeds.size()];
        // Even rounds damage bytes and mostly try the parser. Odd rounds change the parsed tree
        // and print it again, so the text is well-formed JSON and the checks behind the parser get
        // their turn.
        if (round % 2 == 0) {
            text = MutateBytes(std::move(text), rng);
        } else {
            // Through the loader's own parser, which refuses nesting too deep to print again.
            engine::Json tree;
            try {
                tree = engine::ParseJson(text, "seed");
            } catch (const engine::DataError&) {
                // A seed that does not parse has no tree to change. Such a round counts neither as
                // loaded nor as refused, so the two may add up to less than 1500.
                continue;
            }
            // The number of replacements is drawn once, in the loop's first part; drawn in the
            // condition it would change on each pass.
            for (int k = 0, n = 1 + static_cast<int>(rng() % 2); k < n; ++k) MutateTree(tree, rng);
            text = tree.dump();
        }
        // A new world for each round, so the object count below cannot include anything from an
        // earlier one.
        engine::World world;
        world.assets().AddRoot(fs::path(BR_FIXTURES_DIR) / "core");
        // Frames run in an earlier round may have left calls in the shared list, and the check for
        // refused files needs it empty.
        coretest::ClearCalls();
        std::string error = engine::LoadSceneFromBytes(world, text, "fuzz.scene.json");
        if (error.empty()) {
            ++loaded;
            // Loading is only half of the test: a few frames run the hooks on objects whose
            // settings hold odd values.
            for (int f = 0; f < 3; ++f) world.RunFrame(1.0f / 60.0f);
            continue;
        }
        ++refused;
        // These checks stop the test at the first bad round instead of repeating the failure for
        // many more.
        ASSERT_EQ(error.find('\n'), std::string::npos) << "round " << round << ": " << error;
        size_t objects = 0;
        for (engine::Scene* s : world.loadedScenes()) objects += s->ObjectCount();
        ASSERT_EQ(objects, 0u) << "round " << round << ": " << error;
        ASSERT_TRUE(coretest::Calls().empty()) << "round " << round << ": " << error;
    }
    // Both outcomes are exercised, or the mutations are not doing their job.
    EXPECT_GT(loaded, 20);
    EXPECT_GT(refused, 500);
}

}  // namespace

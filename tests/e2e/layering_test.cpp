// Includes point down the layers only: engine < sdk < framework < modules < services < game < app.
// Services build on the modules (their self-removing placeholders are a module's behaviour); no
// module includes a service.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Treats the sources as plain text and compares the rank of the folder a file lives in with the
// rank of the folder its quoted include names. WrongIncludes walks the folders of this table and
// asks LayerOf for each include's target. One test scans the real tree; the other scans a tiny
// tree it writes itself, which shows that an empty result comes from clean includes and not from a
// blind scan. A folder without a row here is neither scanned nor recognised as a target.
const std::map<std::string, int> kRank = {{"engine", 0},   {"sdk", 1},  {"framework", 2}, {"modules", 3},
                                          {"services", 4}, {"game", 5}, {"app", 6}};

// The layer folder a project include names ("game/bar/bar.h" -> "game"), or "" for others.
std::string LayerOf(const std::string& include) {
    // Without a slash, find gives npos and substr keeps the whole text, so the next line checks
    // for the slash again: a bare "game" names no layer.
    const std::string first = include.substr(0, include.find('/'));
    return kRank.count(first) && include.find('/') != std::string::npos ? first : "";
}

// Every include of every source under the layer folders that points up or sideways.
std::vector<std::string> WrongIncludes(const fs::path& root) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> wrong;
    for (const auto& [layer, rank] : kRank) {
        // The iterator would throw on a missing folder, and the fixture tree has only two of the
        // layers.
        if (!fs::is_directory(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, includeLine)) continue;
                const std::string target = LayerOf(m[1]);
                if (target.empty() || target == layer) continue;
                // From framework (2), an include of game (5) is reported and one of engine (0)
                // passes.
                if (kRank.at(target) >= rank)
                    wrong.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) +
                                    " includes " + m[1].str());
            }
        }
    }
    return wrong;
}

TEST(Layering, NoIncludePointsUpOrSidewaysALayer) {
    const auto wrong = WrongIncludes(BR_SOURCE_DIR);
    std::string all;
    for (const auto& w : wrong) all += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << all;
}

TEST(Layering, TheCheckSeesAWrongInclude) {
    const fs::path root = fs::path(::testing::TempDir()) / "br_layering_fixture";
    fs::remove_all(root);
    fs::create_directories(root / "framework" / "core");
    fs::create_directories(root / "modules" / "level");
    std::ofstream(root / "framework" / "core" / "fine.h") << "#include \"engine/core/world.h\"\n";
    std::ofstream(root / "framework" / "core" / "up.cpp")
        << "#include <vector>\n  #include \"game/bar/bar.h\"\n";
    std::ofstream(root / "modules" / "level" / "side.h") << "#include \"services/privacy/consent.h\"\n";
    auto wrong = WrongIncludes(root);
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(wrong.begin(), wrong.end());
    EXPECT_EQ(wrong,
              (std::vector<std::string>{"framework/core/up.cpp:2 includes game/bar/bar.h",
                                        "modules/level/side.h:1 includes services/privacy/consent.h"}));
    fs::remove_all(root);
}

}  // namespace

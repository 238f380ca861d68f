/*
 * Tests a store that keeps texts and numbers by key in one JSON file in a folder. Values set on it
 * count as unsaved until Save() succeeds or the next World frame writes them. To prove that a
 * value reached the disk, the tests open a second store on the same folder and read it there.
 * LogCapture gathers the log lines that refused values, unreadable files and failed saves produce,
 * and several tests count them exactly. The last part covers DataFolderFrom, which works out a
 * folder from two strings.
 */
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/data_folder.h"
#include "temp_folder.h"

using engine::Preferences;
using prefs_test::ReadText;
using prefs_test::TempFolder;
using prefs_test::WriteText;

namespace {

// Captures warnings and errors written to the platform log.
struct LogCapture {
    std::vector<std::string> lines;
    // Declared after `lines`, so it is built after the vector and destroyed before it, and the
    // callback never meets a dead vector. It holds `this`, so a LogCapture must stay where it was
    // made.
    engine::log::ScopedSink sink{
        [this](engine::log::Severity, std::string_view m) { lines.emplace_back(m); }};
    std::string All() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
};

}  // namespace

TEST(PreferencesTest, TextsAndNumbersSurviveAReopen) {
    TempFolder dir;
    {
        // The folder "nested" does not exist yet, so the save has to create it.
        Preferences prefs(dir.path() / "nested");
        prefs.SetString("PrivacyStatus", R"({"dataShareConsent":true,"countryCode":"FR"})");
        prefs.SetNumber("volume", 0.25);
        prefs.SetInt("best", 12);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Preferences again(dir.path() / "nested");
    EXPECT_EQ(again.GetString("PrivacyStatus"), R"({"dataShareConsent":true,"countryCode":"FR"})");
    EXPECT_EQ(again.GetNumber("volume"), 0.25);
    EXPECT_EQ(again.GetInt("best"), 12);
    // The keys come back in byte order, not in the order they were set: the capital P sorts before
    // the small b and v.
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"PrivacyStatus", "best", "volume"}));
}

TEST(PreferencesTest, MissingKeysAndOtherKindsGiveTheFallback) {
    // With an empty path the store has no folder. This test needs none, as it never saves.
    Preferences prefs{std::filesystem::path()};
    prefs.SetString("name", "ada");
    prefs.SetNumber("n", 3.9);
    EXPECT_EQ(prefs.GetString("missing", "{}"), "{}");
    EXPECT_EQ(prefs.GetString("n", "x"), "x");
    EXPECT_EQ(prefs.GetNumber("name", -1), -1);
    // The fraction is cut off, not rounded: 3.9 gives 3.
    EXPECT_EQ(prefs.GetInt("n"), 3);
    prefs.SetNumber("huge", 1e300);
    // A number beyond the range of int gives the nearest limit. A plain cast of 1e300 to int would
    // be undefined behaviour.
    EXPECT_EQ(prefs.GetInt("huge"), INT_MAX);
    prefs.DeleteKey("name");
    EXPECT_FALSE(prefs.HasKey("name"));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Keys().empty());
}

// JSON has no way to write NaN or infinity. A refused value leaves what was there before: "x"
// keeps its 1 and "y" is never created. Each refusal logs one line, hence two.
TEST(PreferencesTest, NonFiniteNumbersAreRefused) {
    LogCapture log;
    Preferences prefs{std::filesystem::path()};
    prefs.SetNumber("x", 1);
    prefs.SetNumber("x", std::nan(""));
    prefs.SetNumber("y", INFINITY);
    EXPECT_EQ(prefs.GetNumber("x"), 1);
    EXPECT_FALSE(prefs.HasKey("y"));
    EXPECT_EQ(log.lines.size(), 2u);
}

// Changes made during a frame reach the disk at the start of the next one, without Save().
TEST(PreferencesTest, PendingChangesAreWrittenAtTheNextFrame) {
    TempFolder dir;
    engine::World world;
    auto& prefs = world.AddSubsystem<Preferences>(dir.path());
    // A frame with nothing pending must not create the file, so the file that appears later comes
    // from the change.
    world.RunFrame(1 / 60.f);
    EXPECT_FALSE(std::filesystem::exists(prefs.filePath()));
    prefs.SetString("k", "v");
    world.RunFrame(1 / 60.f);
    EXPECT_EQ(Preferences(dir.path()).GetString("k"), "v");
}

TEST(PreferencesTest, InvalidUtf8TextIsSavedWithoutFailing) {
    TempFolder dir;
    {
        Preferences prefs(dir.path());
        // The byte 0xFF cannot occur in UTF-8. On saving it is replaced by U+FFFD, the bytes EF BF
        // BD, while the letters around it stay. The literal is split because "b" is a hex digit
        // and would otherwise be taken into the escape.
        prefs.SetString("k", std::string("a\xff"
                                         "b"));
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Preferences(dir.path()).GetString("k"),
              "a\xEF\xBF\xBD"
              "b");
}

// --- Files that cannot be read -------------------------------------------------------------------

struct BadFile {
    const char* name;
    // A std::string and not a C string, because one case holds a zero byte.
    std::string contents;
    const char* problem;
};

class BadPreferencesFileTest : public ::testing::TestWithParam<BadFile> {};

// The store starts empty, the bad file is kept beside the store unchanged, and a warning says so.
TEST_P(BadPreferencesFileTest, StartsEmptyKeepsTheFileAndWarns) {
    TempFolder dir;
    auto file = dir.path() / Preferences::kFileName;
    WriteText(file, GetParam().contents);
    LogCapture log;
    Preferences prefs(dir.path());
    EXPECT_TRUE(prefs.Keys().empty());
    // One line has to carry both the problem and the path of the kept file, as the checks below
    // look for both in it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(GetParam().problem), std::string::npos) << log.All();
    EXPECT_EQ(prefs.keptBadFile(), dir.path() / "preferences.json.bad");
    EXPECT_EQ(ReadText(prefs.keptBadFile()), GetParam().contents);
    EXPECT_NE(log.lines[0].find(prefs.keptBadFile().string()), std::string::npos);
    // The store works on: its next save makes a fresh file and leaves the kept one alone.
    prefs.SetString("k", "v");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(dir.path()).GetString("k"), "v");
    EXPECT_EQ(ReadText(prefs.keptBadFile()), GetParam().contents);
}

// "binary" gives its length of 3, since without it the text would end at its leading zero byte and
// repeat the "empty" case. In "boolean_value" the entry "a" is good, yet the store must still
// start empty: a file is taken whole or not at all. In "control_key" the parsed key contains a
// real newline, and the warning must show it as a backslash and an n.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPreferencesFileTest,
    ::testing::Values(BadFile{"empty", "", "not valid JSON"},
                      BadFile{"truncated", R"({"a": "b)", "not valid JSON"},
                      BadFile{"binary", std::string("\x00\x01\x02", 3), "not valid JSON"},
                      BadFile{"list", R"(["a"])", "not a JSON object"},
                      BadFile{"boolean_value", R"({"a": "b", "on": true})",
                              "\"on\" is neither a text nor a number"},
                      BadFile{"nested_value", R"({"a": {"b": 1}})", "\"a\" is neither"},
                      BadFile{"number_overflow", R"({"best": 1e400})", "number overflow"},
                      BadFile{"negative_overflow", R"({"a": -1e999})", "number overflow"},
                      BadFile{"control_key", "{\"a\\nb\": true}", "\"a\\nb\" is neither"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe or a device in place of the file must not block the start: only regular files are opened.
TEST(PreferencesTest, AFileThatIsNotRegularIsMovedAsideWithoutBlocking) {
    TempFolder dir;
    auto file = dir.path() / Preferences::kFileName;
    // Opening a pipe for reading normally waits until a writer opens it too. No writer exists
    // here, so a store that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    struct stat made {};
    if (::stat(file.c_str(), &made) != 0 || !S_ISFIFO(made.st_mode))
        GTEST_SKIP() << "this file system makes a plain file for a pipe (node's emulation)";
    LogCapture log;
    Preferences prefs(dir.path());
    EXPECT_TRUE(prefs.Keys().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.All();
    // symlink_status looks at the name itself and does not follow a link, so this shows that
    // nothing is left under the store's file name.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    prefs.SetString("k", "v");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(dir.path()).GetString("k"), "v");
}

// Many keys load and save in time proportional to their number; the order on disk stays sorted.
TEST(PreferencesTest, ManyKeysRoundTrip) {
    TempFolder dir;
    {
        Preferences prefs(dir.path());
        for (int i = 0; i < 20000; ++i) prefs.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(dir.path());
    ASSERT_EQ(again.Keys().size(), 20000u);
    EXPECT_EQ(again.GetInt("k19999"), 19999);
    std::string text = ReadText(dir.path() / Preferences::kFileName);
    // The quotes are part of the search, so "k1" cannot match inside "k10". The order is that of
    // text, not of numbers: "k10" comes before "k2" because 1 sorts before 2.
    EXPECT_LT(text.find("\"k0\""), text.find("\"k1\""));
    EXPECT_LT(text.find("\"k10\""), text.find("\"k2\""));
}

TEST(PreferencesTest, EarlierKeptFilesAreNotOverwritten) {
    TempFolder dir;
    auto file = dir.path() / Preferences::kFileName;
    WriteText(dir.path() / "preferences.json.bad", "first");
    WriteText(file, "second");
    LogCapture log;
    Preferences prefs(dir.path());
    // The plain ".bad" name is taken, so the kept file gets the suffix ".2" and both contents
    // survive.
    EXPECT_EQ(prefs.keptBadFile(), dir.path() / "preferences.json.bad.2");
    EXPECT_EQ(ReadText(dir.path() / "preferences.json.bad"), "first");
    EXPECT_EQ(ReadText(dir.path() / "preferences.json.bad.2"), "second");
}

TEST(PreferencesTest, SavingIntoAFileInsteadOfAFolderFailsAndKeepsChangesPending) {
    TempFolder dir;
    WriteText(dir.path() / "not-a-folder", "x");
    LogCapture log;
    // The parent of the store's file is a plain file here, so no folder can be made and the save
    // must fail. The single log line expected below covers the constructor and the save together.
    Preferences prefs(dir.path() / "not-a-folder");
    prefs.SetString("k", "v");
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(ReadText(dir.path() / "not-a-folder"), "x");
}

// --- The data folder ---------------------------------------------------------------------------

struct FolderCase {
    // Null stands for a variable that is not set, which is a different case from an empty one.
    const char* xdg;
    const char* home;
    const char* expected;
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FollowsTheXdgRule) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(engine::DataFolderFrom(c.xdg, c.home).string(), c.expected);
}

// An absolute first path wins, and "/data" gives "/data/balance-runner". A null, empty or relative
// one is passed over in favour of the home folder with ".local/share" added. If home is also null
// or relative, as with "home", the result is an empty path.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(FolderCase{"/data", "/home/u", "/data/balance-runner"},
                      FolderCase{nullptr, "/home/u", "/home/u/.local/share/balance-runner"},
                      FolderCase{"", "/home/u", "/home/u/.local/share/balance-runner"},
                      FolderCase{"relative/dir", "/home/u", "/home/u/.local/share/balance-runner"},
                      FolderCase{nullptr, nullptr, ""}, FolderCase{nullptr, "home", ""}));

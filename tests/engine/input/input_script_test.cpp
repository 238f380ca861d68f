/*
 * Checks scripts that replay input at given frame numbers, from their text to their effect on a
 * running world. The first tests parse JSON and look at the refusals, the order of events and the
 * length of the run; the next covers files that can't be read as a script. The last ones hand a
 * parsed script to the Input of the fixture's world and step frames, comparing the pointer,
 * touches and quit request with the frames the script names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/input/input_script.h"
#include "input_fixture.h"

using engine::InputScript;
using engine::Json;
using engine::Vec2;

namespace {

// The text must be well-formed JSON, since it is parsed before InputScript sees it; broken syntax
// is tested through LoadFile. On refusal the result is empty and error holds the reason.
std::optional<InputScript> Parse(const std::string& text, std::string& error) {
    return InputScript::Parse(Json::parse(text), error);
}

struct BadScript {
    const char* name;
    const char* text;
    const char* errorContains;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

}  // namespace

TEST_P(BadScriptTest, IsRefusedWithAReasonThatNamesTheEvent) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().errorContains), std::string::npos) << error;
}

// Events are counted from 0, so the second of two is "event 1", while frames start at 1. An event
// without "finger" means finger 0, which is why the messages name it, and the allowed fingers are
// 0 to 9. Misspelled fields such as "evnts" and "fnger" are in the cases because unknown fields
// are refused rather than ignored. Only parts of the messages are compared, so their other wording
// can change.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(
        BadScript{"list_instead_of_object", R"([])", "expected an object"},
        BadScript{"no_events", R"({})", "needs \"events\""},
        BadScript{"unknown_top_field", R"({"events": [], "evnts": []})", "unknown field \"evnts\""},
        BadScript{"event_not_object", R"({"events": [3]})", "event 0: must be an object"},
        BadScript{"frame_missing", R"({"events": [{"type": "up"}]})", "event 0: needs \"frame\""},
        BadScript{"frame_zero", R"({"events": [{"frame": 0, "type": "quit"}]})", "1 or more"},
        BadScript{"frame_fraction", R"({"events": [{"frame": 1.5, "type": "quit"}]})", "whole number"},
        BadScript{"unknown_type", R"({"events": [{"frame": 1, "type": "tap"}]})", "unknown type \"tap\""},
        BadScript{"down_without_y", R"({"events": [{"frame": 1, "type": "down", "x": 3}]})", "needs \"y\""},
        BadScript{"x_not_number", R"({"events": [{"frame": 1, "type": "move", "x": "3", "y": 1}]})",
                  "\"x\" must be a number"},
        BadScript{"typo_in_field",
                  R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "fnger": 1}]})",
                  "unknown field \"fnger\""},
        BadScript{"key_without_name", R"({"events": [{"frame": 1, "type": "keydown"}]})", "needs \"key\""},
        BadScript{"down_twice", R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1},
                                               {"frame": 2, "type": "down", "x": 1, "y": 1}]})",
                  "event 1 (frame 2): finger 0 is already down"},
        BadScript{"up_without_down", R"({"events": [{"frame": 4, "type": "up"}]})", "finger 0 is not down"},
        BadScript{"second_finger_moves_unpressed",
                  R"({"events": [{"frame": 4, "type": "move", "finger": 1, "x": 1, "y": 1}]})",
                  "finger 1 moves without being down"},
        BadScript{"finger_out_of_range",
                  R"({"events": [{"frame": 1, "type": "down", "finger": 12, "x": 1, "y": 1}]})",
                  "from 0 to 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The release is written first but belongs to frame 9, after the press in frame 2. The script is
// accepted, so whether a finger is down is judged in frame order and not in file order. The two
// events of frame 2 keep their order, giving Down, KeyDown, Up.
TEST(InputScriptTest, EventsAreSortedByFrameKeepingFileOrderWithinAFrame) {
    std::string error;
    auto script = Parse(R"({"events": [{"frame": 9, "type": "up"},
                                       {"frame": 2, "type": "down", "x": 1, "y": 2},
                                       {"frame": 2, "type": "keydown", "key": "a"}]})",
                        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 3u);
    EXPECT_EQ(script->events()[0].type, engine::InputScriptEvent::Type::Down);
    EXPECT_EQ(script->events()[1].type, engine::InputScriptEvent::Type::KeyDown);
    EXPECT_EQ(script->events()[2].frame, 9);
    EXPECT_EQ(script->lastFrame(), 9);
}

TEST(InputScriptTest, RunLengthIsALittlePastTheLastEventOrTheQuit) {
    std::string error;
    auto plain = Parse(R"({"events": [{"frame": 90, "type": "keydown", "key": "a"}]})", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->RunLength(), 90 + InputScript::kFramesAfterLastEvent);
    // A quit ends the run at its own frame, here 40, without the extra frames. The key at 90 lies
    // beyond it and doesn't lengthen the run.
    auto quitting =
        Parse(R"({"events": [{"frame": 40, "type": "quit"}, {"frame": 90, "type": "keydown", "key": "a"}]})",
              error);
    ASSERT_TRUE(quitting);
    EXPECT_EQ(quitting->RunLength(), 40);
    auto empty = Parse(R"({"events": []})", error);
    ASSERT_TRUE(empty);
    // Without events the last frame counts as 0, so only the extra frames remain.
    EXPECT_EQ(empty->RunLength(), InputScript::kFramesAfterLastEvent);
}

TEST(InputScriptTest, FilesThatCannotBeUsed) {
    // A pipe would block a plain open until something writes to it.
    std::string pipe = ::testing::TempDir() + "br_input_pipe_" + std::to_string(::getpid());
    // The process id in the name keeps two test runs from colliding, as mkfifo fails when the path
    // already exists.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Each entry pairs a path with a part of the message expected for it. 1e400 is valid JSON but
    // lies beyond the range of a double, which ends near 1.8e308, so it has to be refused rather
    // than turned into infinity.
    const std::pair<std::string, std::string> cases[] = {
        {BR_FIXTURES_DIR "/input/missing.json", "cannot read the file"},
        {BR_FIXTURES_DIR "/input/truncated.json", "not valid JSON"},
        {BR_FIXTURES_DIR "/input/overflow.json", "number overflow parsing '1e400'"},
        {BR_FIXTURES_DIR "/input/control_key.json", "unknown field \"bad\\nkey\""},
        {BR_FIXTURES_DIR "/input", "it is a folder"},
        {pipe, "not a regular file"},
    };
    // Under node's file system emulation mkfifo makes a plain file, and there is no pipe to refuse.
    struct stat made {};
    const bool madePipe = ::stat(pipe.c_str(), &made) == 0 && S_ISFIFO(made.st_mode);
    for (const auto& [file, problem] : cases) {
        if (file == pipe && !madePipe) continue;
        std::string error;
        EXPECT_FALSE(InputScript::LoadFile(file, error)) << file;
        EXPECT_NE(error.find(problem), std::string::npos) << file << ": " << error;
        // Messages must stay on one line even when they quote the file. The field name in
        // control_key.json is expected with its line break written as a backslash and an n.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    ::unlink(pipe.c_str());
}

using ScriptedInputTest = input_test::InputFixture;

// The example of the command line's documentation, played against frame numbers.
TEST_F(ScriptedInputTest, DrivesThePointerAtTheFramesItNames) {
    std::string error;
    auto script = InputScript::LoadFile(BR_FIXTURES_DIR "/input/drag.json", error);
    ASSERT_TRUE(script) << error;
    input.SetScript(*script);
    // The press is at frame 30, so after 29 frames nothing may be held yet. One more step reaches
    // it, and frameCount confirms that script frames and world frames are counted alike.
    Frames(29);
    EXPECT_FALSE(input.pointer().held);
    Frame();
    EXPECT_EQ(world.time().frameCount, 30);
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_EQ(input.pointer().position, Vec2(270, 480));
    Frame();
    EXPECT_EQ(input.pointer().delta, Vec2(20, 0));
    // Frames 32 to 89: 31 were stepped before, and these 58 stop just short of the release at 90.
    Frames(58);
    EXPECT_TRUE(input.pointer().held);  // held from down to up
    Frame();
    EXPECT_EQ(world.time().frameCount, 90);
    EXPECT_TRUE(input.pointer().released);
    // The move added 20 to the starting x of 270, and the release leaves the pointer there.
    EXPECT_EQ(input.pointer().position, Vec2(290, 480));
}

TEST_F(ScriptedInputTest, SecondFingerAndQuit) {
    std::string error;
    auto script = Parse(R"({"events": [{"frame": 1, "type": "down", "x": 10, "y": 10},
                                       {"frame": 1, "type": "down", "finger": 1, "x": 50, "y": 50},
                                       {"frame": 3, "type": "quit"}]})",
                        error);
    ASSERT_TRUE(script) << error;
    input.SetScript(*script);
    Frame();
    // Both presses fall in frame 1, so one step gives two touches. The pointer follows the first
    // finger, and the second is seen only through touches.
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.pointer().position, Vec2(10, 10));
    EXPECT_EQ(input.touches()[1].position, Vec2(50, 50));
    Frame();
    EXPECT_FALSE(world.QuitRequested());
    Frame();
    // The quit takes effect during frame 3 and not earlier. It only sets a request that the caller
    // of RunFrame can read.
    EXPECT_TRUE(world.QuitRequested());
}

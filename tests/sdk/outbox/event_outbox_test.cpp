/*
 * Checks the event outbox, a queue that stores one JSON object per line and drops what it cannot
 * read back. The parser is tested on fixed and on randomly damaged bytes; the outbox itself is
 * tested through appending, reopening, flushing and its size cap. An event counts as queued only
 * once its line is complete with its newline, and the tests hold the reader, the repair on opening
 * and the refusals to that rule. Files are mostly read back through a separate reader function, so
 * the checks see what is on disk and not the outbox's own state.
 */
#include "sdk/outbox/event_outbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed after the test.
struct Folder : test_support::ScratchFolder {
    Folder() : ScratchFolder("br-outbox") {}
};

// Reads in binary mode, so the bytes come back unchanged; a file that cannot be opened gives an
// empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One valid line including its newline. The torn cases are made by adding a partial line after it.
const char* kWhole = R"({"id":"a-1","service":"s","name":"n","params":{"k":"v"},"timestamp":5})"
                     "\n";

// The label becomes part of the test name, so it may hold only letters, digits and underscores. A
// torn tail counts in both fields: one whole line plus a partial one gives events 1, dropped 1 and
// torn true.
struct ParseCase {
    const char* label;
    std::string bytes;
    size_t events;
    size_t dropped;
    bool torn;
};

class ParseOutboxTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOutboxTest, KeepsWholeLinesAndCountsTheRest) {
    const auto& c = GetParam();
    auto result = sdk::ParseOutbox(c.bytes);
    EXPECT_EQ(result.events.size(), c.events);
    EXPECT_EQ(result.droppedLines, c.dropped);
    EXPECT_EQ(result.tornTail, c.torn);
    EXPECT_LE(result.wholeBytes, c.bytes.size());
}

// Damage within a line costs that line alone: a garbage line between two whole ones gives 2 events
// and 1 dropped. A line that ends in a newline is never a torn tail, however bad its content, and
// a blank line counts as dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOutboxTest,
    ::testing::Values(ParseCase{"Empty", "", 0, 0, false}, ParseCase{"OneWholeLine", kWhole, 1, 0, false},
                      ParseCase{"TornTail", std::string(kWhole) + R"({"id":"a-2","serv)", 1, 1, true},
                      // A complete object without its newline was never reported queued: it is dropped too.
                      ParseCase{"ObjectWithoutNewline",
                                std::string(kWhole) + std::string(kWhole, std::strlen(kWhole) - 1), 1, 1,
                                true},
                      ParseCase{"DamagedMiddleLine", std::string(kWhole) + "garbage\n" + kWhole, 2, 1, false},
                      ParseCase{"NotAnObject", "[1,2]\n\"text\"\n", 0, 2, false},
                      ParseCase{"MissingOrWrongFields",
                                R"({"id":"x","service":"s","name":"n","params":[],"timestamp":1})"
                                "\n"
                                R"({"id":"","service":"s","name":"n","params":{},"timestamp":1})"
                                "\n"
                                R"({"id":"x","service":"s","name":"n","params":{},"timestamp":"1"})"
                                "\n",
                                0, 3, false},
                      ParseCase{"InvalidUtf8AndNul",
                                std::string("{\"id\":\"\xff\xfe\"}\n") + std::string(1, '\0') + "\n", 0, 2,
                                false},
                      ParseCase{"BlankLine", "\n", 0, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EventOutboxTest, AppendedEventsReadBackInOrderWithDistinctIds) {
    Folder folder;
    // The "sub" folder does not exist yet, so the outbox has to create it.
    fs::path file = folder.path() / "sub" / "s.jsonl";
    {
        // The inner scope destroys this outbox before the second one opens the file.
        sdk::EventOutbox outbox(file);
        for (int i = 0; i < 5; ++i) {
            auto r = outbox.Append("svc", "e" + std::to_string(i), {{"i", i}});
            EXPECT_TRUE(r.queued) << r.error;
        }
    }
    // A second run appends to the same file; its ids must not collide with the first run's.
    sdk::EventOutbox again(file);
    again.Append("svc", "e5", {{"i", 5}});
    auto read = sdk::ReadOutboxFile(file);
    ASSERT_EQ(read.events.size(), 6u);
    EXPECT_EQ(read.droppedLines, 0u);
    std::set<std::string> ids;
    for (size_t i = 0; i < read.events.size(); ++i) {
        EXPECT_EQ(read.events[i].name, "e" + std::to_string(i));
        EXPECT_EQ(read.events[i].service, "svc");
        EXPECT_EQ(read.events[i].params.at("i"), static_cast<int>(i));
        EXPECT_GT(read.events[i].timestamp, 0);
        ids.insert(read.events[i].id);
    }
    EXPECT_EQ(ids.size(), 6u);
}

TEST(EventOutboxTest, OpeningRepairsATornTailSoTheNextAppendIsWhole) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // outbox opens the file.
    std::ofstream(file, std::ios::binary) << kWhole << R"({"id":"a-2","service":"s","na)";
    sdk::EventOutbox outbox(file);
    EXPECT_EQ(outbox.droppedOnOpen(), 1u);
    // Without the repair this line would be joined to the partial one, and both would be
    // unreadable.
    ASSERT_TRUE(outbox.Append("s", "after", {}).queued);
    auto read = sdk::ReadOutboxFile(file);
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[1].name, "after");
    EXPECT_EQ(read.droppedLines, 0u);
}

TEST(EventOutboxTest, TheCapDropsTheOldestLinesAndCountsThem) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    const size_t cap = 1000;
    sdk::EventOutbox outbox(file, cap);
    size_t dropped = 0;
    for (int i = 0; i < 40; ++i) {
        auto r = outbox.Append("s", "e" + std::to_string(i), {});
        ASSERT_TRUE(r.queued) << r.error;
        dropped += r.droppedOldest;
        // Checked after each append, so the file may not exceed the cap even between two appends.
        ASSERT_LE(fs::file_size(file), cap);
    }
    auto read = sdk::ReadOutboxFile(file);
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(outbox.droppedForCap(), dropped);
    EXPECT_EQ(read.events.size() + dropped, 40u);
    EXPECT_EQ(read.events.back().name, "e39");
    // What is kept is the newest run of events, in order.
    EXPECT_EQ(read.events.front().name, "e" + std::to_string(dropped));
}

TEST(EventOutboxTest, AnEventLargerThanTheCapIsRefusedAndNothingIsLost) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    sdk::EventOutbox outbox(file, 200);
    ASSERT_TRUE(outbox.Append("s", "small", {}).queued);
    // The 500-byte value alone exceeds the cap of 200, so dropping older lines could not make
    // room. The refusal must come before any are dropped, which the surviving small event shows.
    auto r = outbox.Append("s", "big", {{"blob", std::string(500, 'x')}});
    EXPECT_FALSE(r.queued);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(sdk::ReadOutboxFile(file).events.size(), 1u);
}

TEST(EventOutboxTest, AnUnwritablePlaceIsReportedNotQueued) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    fs::create_directories(file);  // a folder where the file should be
    sdk::EventOutbox outbox(file);
    auto r = outbox.Append("s", "e", {});
    EXPECT_FALSE(r.queued);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(sdk::ReadOutboxFile(file).error.empty());
}

TEST(EventOutboxTest, AFullOutboxThatCannotBeReadBackIsNotRewritten) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    sdk::EventOutbox outbox(file, 400);
    // The file does not exist until the first append, hence the condition that is true without it.
    // At 300 bytes or more, the 120-byte value below takes the total past 400 and forces old lines
    // out.
    while (fs::exists(file) ? fs::file_size(file) < 300 : true)
        ASSERT_TRUE(outbox.Append("s", "e", {}).queued);
    // The next append must make room, but the file no longer reads as one.
    fs::path elsewhere = folder.path() / "moved.jsonl";
    fs::rename(file, elsewhere);
    fs::create_directories(folder.path() / "folder");
    // A link to a folder cannot be read as a file, yet renaming a new file over it would succeed
    // and replace it. The link still being there therefore shows that no rewrite took place.
    fs::create_directory_symlink(folder.path() / "folder", file);
    auto r = outbox.Append("s", "e", {{"k", std::string(120, 'x')}});
    EXPECT_FALSE(r.queued);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(fs::is_symlink(file)) << "replaced by a rewrite that kept nothing";
}

TEST(EventOutboxTest, FlushRemovesOnlyWhatTheUploaderDelivered) {
    struct TakeTwo : sdk::OutboxUploader {
        size_t Upload(const std::vector<sdk::OutboxEvent>& pending) override {
            seen = pending.size();
            // Reports the first two of the pending events as delivered. Flush removes that many
            // from the front, so e0 and e1 go and e2 stays.
            return 2;
        }
        size_t seen = 0;
    };
    for (bool onDisk : {true, false}) {
        Folder folder;
        // An empty path makes an outbox that lives in memory, and both kinds must flush alike.
        sdk::EventOutbox outbox(onDisk ? folder.path() / "s.jsonl" : fs::path());
        for (int i = 0; i < 3; ++i) outbox.Append("s", "e" + std::to_string(i), {});
        sdk::NoUploader none;
        // This uploader delivers nothing, so all three events must still be pending for the next
        // one.
        EXPECT_EQ(outbox.Flush(none), 0u);
        TakeTwo two;
        EXPECT_EQ(outbox.Flush(two), 2u);
        EXPECT_EQ(two.seen, 3u);
        auto left = outbox.Read();
        ASSERT_EQ(left.events.size(), 1u) << onDisk;
        EXPECT_EQ(left.events[0].name, "e2");
    }
}

TEST(EventOutboxTest, InvalidUtf8InAParameterIsStoredReplaced) {
    Folder folder;
    fs::path file = folder.path() / "s.jsonl";
    sdk::EventOutbox outbox(file);
    ASSERT_TRUE(outbox.Append("s", "e", {{"text", std::string("a\xff")}}).queued);
    auto read = sdk::ReadOutboxFile(file);
    ASSERT_EQ(read.events.size(), 1u);
    // The byte 0xFF cannot occur in UTF-8. It is stored as EF BF BD, the encoding of the
    // replacement character U+FFFD, and the raw file is searched to see those bytes.
    EXPECT_NE(Slurp(file).find("a\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace

namespace {

// Mutated outboxes: whatever the bytes, reading never throws, keeps only whole lines, and what it
// keeps writes back as lines that read the same.
TEST(ParseOutboxTest, MutatedBytesNeverBreakTheReader) {
    std::string base;
    for (int i = 0; i < 6; ++i)
        base += sdk::OutboxEvent{"t-" + std::to_string(i), "svc", "e", {{"k", i}, {"s", "text"}}, 100 + i}
                    .ToJson()
                    .dump() +
                "\n";
    // The fixed seed gives the same mutations on each run, so a reported round number can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = base;
        int edits = 1 + static_cast<int>(random() % 6);
        // Stops once the text is empty, because the remainder by a size of zero below is
        // undefined.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    // A count that runs past the end is cut to what is left. An erased newline
                    // joins two lines into one.
                    bytes.erase(at, 1 + random() % 20);
                    break;
                case 2:
                    bytes.insert(at, 1, static_cast<char>(random() % 256));
                    break;
                case 3:
                    // Cuts the text off at a random place, which usually leaves a torn tail; at 0
                    // it leaves nothing.
                    bytes.resize(at);
                    break;
            }
        }
        sdk::OutboxReadResult read;
        ASSERT_NO_THROW(read = sdk::ParseOutbox(bytes)) << round;
        EXPECT_LE(read.wholeBytes, bytes.size());
        // A kept event needs its own newline, so there can be no more events than newlines.
        size_t newlines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        EXPECT_LE(read.events.size(), newlines);
        // Writes the kept events out again, one compact line each. The replace handler makes dump
        // substitute invalid UTF-8 where it would otherwise throw.
        std::string again;
        for (const auto& e : read.events)
            again += e.ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
        EXPECT_EQ(sdk::ParseOutbox(again).events.size(), read.events.size()) << round;
    }
}

}  // namespace

// The trace's lines as written to a stream, and the objects handed to a callback.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace {

using engine::Json;

// Checks the exact text the trace writes for an event and that a callback receives the same
// content as the stream. Each LineCase pairs an event kind and its fields with the full expected
// line, without the newline. The frame number and time come from a Time object filled in by hand,
// so no world or running clock is needed.
struct LineCase {
    const char* what;
    std::string kind;
    Json fields;
    std::string expected;
};

TEST(Trace, WritesOneLinePerEventWithFrameTimeAndEventFirst) {
    engine::Time time;
    time.frameCount = 42;
    // More digits than the line keeps: the expected text has it rounded to six decimals, 1.234568.
    time.time = 1.23456789;
    const std::vector<LineCase> cases = {
        {"no fields", "start", Json::object(), R"({"frame":42,"time":1.234568,"event":"start"})"},
        {"null fields", "start", Json(), R"({"frame":42,"time":1.234568,"event":"start"})"},
        {"fields in their order", "hit", Json{{"z", 1}, {"a", -2.5}, {"name", "Block \"7\""}},
         R"({"frame":42,"time":1.234568,"event":"hit","z":1,"a":-2.5,"name":"Block \"7\""})"},
        {"nested values and text beyond ASCII", "hit", Json{{"at", {1.5, true, nullptr}}, {"who", "é"}},
         R"({"frame":42,"time":1.234568,"event":"hit","at":[1.5,true,null],"who":"é"})"},
        {"a field named like a line key replaces it", "hit", Json{{"frame", 7}, {"b", 1}},
         R"({"frame":7,"time":1.234568,"event":"hit","b":1})"},
        {"a kind and a name that need escaping", "a\"b", Json{{"c\\d", 1}},
         R"({"frame":42,"time":1.234568,"event":"a\"b","c\\d":1})"},
        {"invalid UTF-8 is replaced", "hit", Json{{"t", std::string("a\xff")}},
         "{\"frame\":42,\"time\":1.234568,\"event\":\"hit\",\"t\":\"a\xEF\xBF\xBD\"}"},
    };
    for (const LineCase& c : cases) {
        std::ostringstream out;
        engine::Trace trace(time);
        trace.SetStream(&out);
        trace.Write(c.kind, c.fields);
        // Written twice to show that each event ends its own line and that the first write leaves
        // nothing behind to alter the second.
        trace.Write(c.kind, c.fields);
        EXPECT_EQ(out.str(), c.expected + "\n" + c.expected + "\n") << c.what;
    }
}

TEST(Trace, HandsTheCallbackTheSameLineAsTheStream) {
    engine::Time time;
    time.frameCount = 3;
    std::ostringstream out;
    std::vector<Json> seen;
    engine::Trace trace(time);
    trace.SetStream(&out);
    trace.SetCallback([&](const Json& line) { seen.push_back(line); });
    trace.Write("hit", {{"object", "Block"}, {"left", true}});
    // An assert, because the next line reads seen[0].
    ASSERT_EQ(seen.size(), 1u);
    // The callback gets the object without a line end; the newline belongs to the stream.
    EXPECT_EQ(seen[0].dump() + "\n", out.str());
    // Detaching the stream leaves the callback connected, so the next event raises the count to 2
    // while the text stays as it was.
    trace.SetStream(nullptr);
    trace.Write("hit");
    EXPECT_EQ(seen.size(), 2u);
    // The first newline is also the last character, so the stream still holds exactly one line.
    EXPECT_EQ(out.str().find("\n"), out.str().size() - 1);
}

}  // namespace

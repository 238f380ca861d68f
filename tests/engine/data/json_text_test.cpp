/*
 * Runs JSON text through ParseJson, TryParseJson and EscapeForMessage and checks values, key order
 * and error messages. Good text is compared key by key, by its dump, or with what the JSON
 * library's own parser gives. Each bad text goes to both entry points: ParseJson must throw a
 * DataError whose single line starts with the file name, while TryParseJson must return false,
 * fill the error string and leave its output alone.
 */
#include "engine/data/json_text.h"

#include <gtest/gtest.h>

#include "engine/data/data_error.h"

using engine::DataError;
using engine::EscapeForMessage;
using engine::Json;
using engine::ParseJson;

namespace {

std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(JsonTextTest, KeysKeepTheFileOrderAndARepeatedKeyTakesTheLastValue) {
    // z stands at both ends: it keeps the place of its first appearance and takes the value of its
    // last, so the keys read z, a, m and z is 3.
    Json j = ParseJson(R"({"z": 1, "a": [true, null, {"y": "t", "b": 2.5}], "m": {}, "z": 3})", "f.json");
    EXPECT_EQ(KeysOf(j), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(j["z"], 3);
    EXPECT_EQ(KeysOf(j["a"][2]), (std::vector<std::string>{"y", "b"}));
    EXPECT_EQ(j.dump(), R"({"z":3,"a":[true,null,{"y":"t","b":2.5}],"m":{}})");
    EXPECT_EQ(ParseJson("7", "f.json"), 7);
}

// Large objects switch to a table for repeated keys; the result must not change.
TEST(JsonTextTest, ALargeObjectWithRepeatedKeysMatchesASmallOne) {
    std::string text = "{";
    // i % 50000 writes every key twice, with i and then i + 50000: k0 ends as 50000 and k49999 as
    // 99999. With "last" that makes 50001 keys.
    for (int i = 0; i < 100000; ++i)
        text += "\"k" + std::to_string(i % 50000) + "\": " + std::to_string(i) + ",";
    // Closes the object after the loop's trailing comma. Its inner k1 shares a name with an outer
    // key and must stay separate from it.
    text += "\"last\": [1, {\"k1\": 0}]}";
    Json j = ParseJson(text, "big.json");
    ASSERT_EQ(j.size(), 50001u);
    EXPECT_EQ(j.begin().key(), "k0");
    EXPECT_EQ(j["k0"], 50000);
    EXPECT_EQ(j["k49999"], 99999);
    EXPECT_EQ(j["last"][1]["k1"], 0);
}

// Lists and objects inside each other, empty ones and repeated keys holding lists: the same
// values as the library's own parser gives.
TEST(JsonTextTest, NestedValuesMatchTheLibrarysParse) {
    // The third text repeats r with another kind of value, first a list and then an object.
    const char* texts[] = {
        R"([[], [[1, [2]], {}], {"a": [{"b": [3, {"c": []}]}]}, "s", -4, 5.5])",
        R"({"a": {"x": [1, {"b": 2}], "y": {}}, "c": [[], [[4]]], "d": null})",
        R"({"r": [1], "q": {"r": 2}, "r": {"deep": [true]}})",
    };
    for (const char* text : texts)
        EXPECT_EQ(ParseJson(text, "f.json").dump(), Json::parse(text).dump()) << text;
}

struct BadText {
    const char* name;
    std::string text;
    // Only a part of the message; the test searches for it.
    const char* message;
};

class JsonTextErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonTextErrorTest, IsOneDataErrorNamingTheFile) {
    try {
        ParseJson(GetParam().text, "data/x.json");
        FAIL() << "parsed";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("data/x.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    // A marker value: a failed parse must not overwrite it.
    Json out = 5;
    std::string error;
    EXPECT_FALSE(engine::TryParseJson(GetParam().text, out, error));
    EXPECT_EQ(out, 5);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonTextErrorTest,
    ::testing::Values(BadText{"overflow", "{\"a\":\n 1e400}",
                              "line 2, column 6: number overflow parsing '1e400'"},
                      BadText{"negative_overflow", "[-2e308]", "number overflow"},
                      BadText{"truncated", "{\"a\": [1, 2", "line 1, column 12: syntax error"},
                      BadText{"empty", "", "line 1, column 1: "},
                      BadText{"newline_in_text", "[\"a\nb\"]", "control character"},
                      BadText{"too_deep", std::string(600, '['), "nested more than 512 deep"},
                      BadText{"trailing", "{} x", "expected end of input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTextTest, EscapeForMessageKeepsOneLine) {
    // Valid UTF-8 passes unchanged, while bytes that form no valid sequence, overlong forms and
    // encoded surrogates included, are escaped one by one. The length 4 keeps the zero byte, which
    // a plain literal would lose.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[2J", "\\u001b[2J"},
        {std::string("nul\0", 4), "nul\\u0000"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xf0\x9f\x8e\xa8 4-byte", "\xf0\x9f\x8e\xa8 4-byte"},
        {"stray \xff", "stray \\xff"},
        {"cut \xc3", "cut \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"lone \xa9 tail", "lone \\xa9 tail"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(EscapeForMessage(in), out);
    // The limit does not count the dots: 500 characters cut at 10 give 13.
    EXPECT_EQ(EscapeForMessage(std::string(500, 'x'), 10), std::string(10, 'x') + "...");
}

}  // namespace

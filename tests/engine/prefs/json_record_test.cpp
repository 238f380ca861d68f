/*
 * Checks that a record with registered fields turns into JSON text and back, and that a read which
 * fails changes nothing. ConsentLike is registered once by ENGINE_DEFINE_TYPE, and the tests then
 * pass it to ToJsonText and FromJsonTextOverwrite. They set fields to values other than the
 * defaults before reading, so a field the text left alone can be told from one that was reset.
 */
#include "engine/prefs/json_record.h"

#include <gtest/gtest.h>

#include "engine/core/type_builder.h"

namespace {

// A record shaped like the consent record, plus a number and a list.
struct ConsentLike {
    ENGINE_RECORD(ConsentLike)
    bool dataShareConsent = true;
    std::string countryCode;
    float score = 1.5f;
    std::vector<int> levels;
};

}  // namespace

// The calls follow the order of the struct's members, and the text expected in the first test
// lists the fields in that same order.
ENGINE_DEFINE_TYPE(ConsentLike, "JsonRecordTestConsentLike") {
    type.Field("dataShareConsent", &ConsentLike::dataShareConsent);
    type.Field("countryCode", &ConsentLike::countryCode);
    type.Field("score", &ConsentLike::score);
    type.Field("levels", &ConsentLike::levels);
}

TEST(JsonRecordTest, WritesEveryFieldInDeclarationOrder) {
    ConsentLike r;
    r.countryCode = "DE";
    r.levels = {3, 1};
    EXPECT_EQ(engine::ToJsonText(r),
              R"({"dataShareConsent":true,"countryCode":"DE","score":1.5,"levels":[3,1]})");
}

// The values false and 9 differ from the defaults true and 1.5, so a reader that reset absent
// fields would fail here. The key "unknown" matches no field and does not make the read fail.
TEST(JsonRecordTest, ReadingOverwritesOnlyThePresentFields) {
    ConsentLike r;
    r.dataShareConsent = false;
    r.score = 9;
    ASSERT_TRUE(engine::FromJsonTextOverwrite(R"({"countryCode":"FR","unknown":1})", r));
    EXPECT_FALSE(r.dataShareConsent);
    EXPECT_EQ(r.countryCode, "FR");
    EXPECT_EQ(r.score, 9);
}

// The quote and the newline must be escaped in JSON to survive. Comparing the two texts covers all
// four fields without needing an equality operator on the record.
TEST(JsonRecordTest, RoundTrip) {
    ConsentLike r;
    r.dataShareConsent = false;
    r.countryCode = "tr\"ick\n";
    r.levels = {7};
    ConsentLike back;
    ASSERT_TRUE(engine::FromJsonTextOverwrite(engine::ToJsonText(r), back));
    EXPECT_EQ(engine::ToJsonText(back), engine::ToJsonText(r));
}

struct BadText {
    const char* name;
    const char* text;
    // A part of the error message, not the whole of it.
    const char* reason;
};

class JsonRecordBadTextTest : public ::testing::TestWithParam<BadText> {};

// Nothing of the record changes, not even the fields that came before the bad one.
TEST_P(JsonRecordBadTextTest, LeavesTheRecordUnchanged) {
    ConsentLike r;
    r.countryCode = "keep";
    std::string error;
    EXPECT_FALSE(engine::FromJsonTextOverwrite(GetParam().text, r, &error));
    EXPECT_EQ(r.countryCode, "keep");
    EXPECT_TRUE(r.dataShareConsent);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// In the last case "XX" is a good value and comes first, so a reader that stored fields as it went
// would leave "XX" where the test expects "keep". The names become part of the test names, which
// allow only letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRecordBadTextTest,
                         ::testing::Values(BadText{"not_json", "{countryCode", "not valid JSON"},
                                           BadText{"empty", "", "not valid JSON"},
                                           BadText{"list", "[1]", "expected a JSON object"},
                                           BadText{"wrong_kind_after_a_good_field",
                                                   R"({"countryCode":"XX","dataShareConsent":"yes"})",
                                                   "field 'dataShareConsent'"}),
                         [](const auto& info) { return std::string(info.param.name); });

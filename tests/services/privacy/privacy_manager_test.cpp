/*
 * Drives a privacy manager through a test subclass and checks how a stored status is read, what
 * saving writes and in which order dependants hear of an announcement. The dependants report into
 * one shared call log, which is emptied before each test and compared as a whole. Tests add their
 * managers and dependants first and then call Start, except where a late arrival is the point. The
 * announcement itself is made by the test, so nothing reaches a waiting dependant before that
 * call.
 */
#include "services/privacy/privacy_manager.h"

#include <gtest/gtest.h>

#include "engine/core/type_builder.h"
#include "engine/prefs/preferences.h"
#include "framework/debug/debug.h"
#include "services/privacy/privacy_mgr_dependant_persistent_manager.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Privacy;
using Quorvix::Debug;

namespace {

// The log is a function-local static, so it outlives each test and its world; entries stay until
// SetUp clears them.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A consent provider driven by the test.
class TestPrivacyManager : public PrivacyManager {
    ENGINE_OBJECT(TestPrivacyManager, PrivacyManager)
    void Announce(std::optional<UserPrivacyData> record) {
        // The record goes in first, so that the save below writes the new one and the handlers
        // raised last receive it. With std::nullopt the handlers get a null pointer.
        SetUserPrivacyData(std::move(record));
        SavePrivacyStatus();
        OnPrivacyStatusInitialized();
    }
    void Save() { SavePrivacyStatus(); }
};

class TestDependant : public PrivacyMgrDependantPersistentManager {
    ENGINE_OBJECT(TestDependant, PrivacyMgrDependantPersistentManager)
    void OnPrivacyDataAvailable(const UserPrivacyData* record) override {
        // A null record is logged as "none", so object A logs "A.first:NL" for a Dutch record and
        // "A.first:none" without one.
        Calls().push_back(gameObject().name() + ".first:" + (record ? record->CountryCode() : "none"));
    }
    void OnPostPrivacyDataAvailable() override { Calls().push_back(gameObject().name() + ".second"); }
};

class PrivacyTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    void SetUp() override { Calls().clear(); }
    engine::Preferences& Prefs() { return *world.Get<engine::Preferences>(); }
};

// One row of the load table. `consent` and `country` are compared only when `hasRecord` is true;
// in the other rows they are fillers.
struct LoadCase {
    const char* label;
    const char* stored;  // null: nothing stored
    bool hasRecord;
    bool consent;
    const char* country;
    bool warns;
};

class PrivacyLoadTest : public PrivacyTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PrivacyLoadTest, ReadsTheStoredStatusOnCreation) {
    const auto& c = GetParam();
    // Stored before the manager is added and started, so the text is in place whenever the manager
    // reads it.
    if (c.stored) Prefs().SetString("PrivacyStatus", c.stored);
    // Opened before the manager exists, so that a warning raised while it starts is caught too.
    Debug::ScopedCapture capture;
    auto* privacy = AddPersistent<TestPrivacyManager>("Privacy");
    Start();
    // ASSERT rather than EXPECT, because the checks below dereference the record.
    ASSERT_EQ(privacy->GetUserPrivacyData() != nullptr, c.hasRecord);
    if (c.hasRecord) {
        EXPECT_EQ(privacy->GetUserPrivacyData()->DataShareConsent(), c.consent);
        EXPECT_EQ(privacy->GetUserPrivacyData()->CountryCode(), c.country);
    }
    EXPECT_EQ(!capture.Messages(Debug::Severity::Warning).empty(), c.warns);
    // Reading never rewrites what is stored.
    EXPECT_EQ(Prefs().GetString("PrivacyStatus", "<none>"), c.stored ? c.stored : "<none>");
}

// The exact text "{}" means no record, yet "{ }" with a space gives a record with the defaults:
// consent true and an empty country. A missing consent also reads as true, as in OnlyCountry. Text
// that doesn't parse or has the wrong kind of value gives no record and a warning. The labels
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacyLoadTest,
    ::testing::Values(LoadCase{"NothingStored", nullptr, false, true, "", false},
                      LoadCase{"EmptyObject", "{}", false, true, "", false},
                      LoadCase{"Full", R"({"dataShareConsent":false,"countryCode":"DE"})", true, false, "DE", false},
                      LoadCase{"OnlyCountry", R"({"countryCode":"FR"})", true, true, "FR", false},
                      LoadCase{"EmptyObjectWithSpace", "{ }", true, true, "", false},
                      LoadCase{"Malformed", "{\"dataShareConsent\":tru", false, true, "", true},
                      LoadCase{"WrongKind", R"({"dataShareConsent":"yes"})", false, true, "", true},
                      LoadCase{"NotAnObject", "[1]", false, true, "", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrivacyTest, SavingWritesTheRecordInFieldOrderOrEmptyBraces) {
    auto* privacy = AddPersistent<TestPrivacyManager>("Privacy");
    Start();
    // Without a record the save writes the same "{}" that the EmptyObject case reads back as no
    // record.
    privacy->Save();
    EXPECT_EQ(Prefs().GetString("PrivacyStatus"), "{}");
    privacy->Announce(UserPrivacyData("IT", false));
    EXPECT_EQ(Prefs().GetString("PrivacyStatus"), R"({"dataShareConsent":false,"countryCode":"IT"})");
}

TEST_F(PrivacyTest, EveryDependantsFirstPhaseRunsBeforeAnySecondPhase) {
    auto* privacy = AddPersistent<TestPrivacyManager>("Privacy");
    AddPersistent<TestDependant>("A");
    AddPersistent<TestDependant>("B");
    Start();
    // Gives both dependants time to start and subscribe; their log must still be empty afterwards.
    Frames(2);
    EXPECT_TRUE(Calls().empty()) << "dependants wait for the announcement";
    privacy->Announce(UserPrivacyData("NL", true));
    // Grouped by phase, not by object: both first entries precede both second ones, and within a
    // phase A comes before B, as they were added.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.first:NL", "B.first:NL", "A.second", "B.second"}));
    EXPECT_TRUE(privacy->HasBeenInitialized());
    EXPECT_TRUE(privacy->HasBeenPostInitialized());
}

TEST_F(PrivacyTest, AFirstPhaseHandlerMayStillAddASecondPhaseHandler) {
    auto* privacy = AddPersistent<TestPrivacyManager>("Privacy");
    Start();
    privacy->AddOnPrivacyStatusInitializedEvent(nullptr, [&](const UserPrivacyData* record) {
        EXPECT_EQ(record, nullptr);
        // Subscribes while the first phase is still being raised. This must be accepted, and the
        // handler must run within the same Announce call, since no frame passes before the log is
        // checked.
        privacy->AddOnPostPrivacyStatusInitializedEvent(nullptr, [] { Calls().push_back("late second"); });
    });
    privacy->Announce(std::nullopt);
    EXPECT_EQ(Calls(), std::vector<std::string>{"late second"});
}

TEST_F(PrivacyTest, SubscriptionsAfterTheAnnouncementAreRefusedAndTheDependantNeverStarts) {
    auto* privacy = AddPersistent<TestPrivacyManager>("Privacy");
    Start();
    privacy->Announce(UserPrivacyData());
    Debug::ScopedCapture capture;
    // Created under the game instance after it was activated and the event raised, so this
    // dependant finds its manager but comes too late for both phases. Each refused subscription
    // logs one error, hence two.
    auto* late = world.CreateObject("Late", &instanceObject->transform())->AddComponent<TestDependant>();
    Frames(2);
    EXPECT_EQ(late->PrivacyMgr(), privacy);
    EXPECT_TRUE(Calls().empty());
    auto errors = capture.Messages(Debug::Severity::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "The OnPrivacyStatusInitialized event has already been called and won't be called again. You can "
              "initialize your stuff right away instead of subing to this event.");
    EXPECT_EQ(errors[1],
              "The OnPostPrivacyStatusInitialized event has already been called and won't be called again. You "
              "can initialize your stuff right away instead of subing to this event.");
}

TEST_F(PrivacyTest, WithoutAPrivacyManagerEachDependantWarnsOnceAndStartsWithoutARecord) {
    AddPersistent<TestDependant>("A");
    AddPersistent<TestDependant>("B");
    Debug::ScopedCapture capture;
    Start();
    Frames(3);
    // Grouped by object this time: with no manager to wait for, A runs both phases before B runs
    // its first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.first:none", "A.second", "B.first:none", "B.second"}));
    auto warnings = capture.Messages(Debug::Severity::Warning);
    // Still one warning per dependant after three frames, so the fallback isn't repeated each
    // frame.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "No PrivacyManager available, initialize A (TestDependant) right away.");
}

}  // namespace

ENGINE_DEFINE_TYPE(TestPrivacyManager, "TestPrivacyManager") {}
ENGINE_DEFINE_TYPE(TestDependant, "TestDependant") {}

/*
 * Checks the development consent manager, which asks the player through a dialog, stores the
 * answer in the preferences and then lets dependent managers start. A probe stands in for such a
 * manager and remembers whether it was started and with which consent. Tests differ in what exists
 * before Start: nothing stored, a stored record, or no dialog template.
 */
#include "services/development/test_consent_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "framework/debug/debug.h"
#include "services/privacy/privacy_mgr_dependant_persistent_manager.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Privacy;

namespace {

// Remembers the record it was started with.
class ConsentProbe : public PrivacyMgrDependantPersistentManager {
    ENGINE_OBJECT(ConsentProbe, PrivacyMgrDependantPersistentManager)
    void OnPrivacyDataAvailable(const UserPrivacyData* record) override {
        // Separate from consent, so that a start without a record can be told from no start at
        // all: the first leaves started true and consent empty.
        started = true;
        if (record) consent = record->DataShareConsent();
    }
    void OnPostPrivacyDataAvailable() override {}

    bool started = false;
    std::optional<bool> consent;
};

}  // namespace

// The type definition stands at global scope, so the unnamed namespace is closed before it and
// reopened after it. The probe's name stays visible in between.
ENGINE_DEFINE_TYPE(ConsentProbe, "TestConsentProbe") {}

namespace {

engine::TemplateRef ConsentDialogTemplate() {
    // Dialog, Accept and Decline form the paths used to find the buttons, so renaming one here
    // breaks the lookup.
    engine::Json root = {{"name", "Consent"},
                         {"children",
                          {{{"name", "Dialog"},
                            {"children",
                             {{{"name", "Accept"}, {"components", {{{"type", "Button"}}}}},
                              {{"name", "Decline"}, {"components", {{{"type", "Button"}}}}}}}}}}};
    return std::make_shared<engine::Template>("consent.template.json", root);
}

class TestConsentManagerTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    // The template and the probe must be in place before Start, since a stored record is announced
    // during the start. A null dialog is allowed and is a case of its own.
    void StartWith(engine::TemplateRef dialog) {
        consent = AddPersistent<TestConsentManager>("Consent");
        consent->dialogTemplate = std::move(dialog);
        probe = AddPersistent<ConsentProbe>("Probe");
        Start();
        Frames(1);
    }
    engine::Preferences& Prefs() { return *world.Get<engine::Preferences>(); }
    engine::Button* DialogButton(const char* name) {
        // Builds a path such as Dialog/Accept below each drawn root. Returns null when no dialog
        // is open.
        for (auto* child : consent->transform().children())
            if (auto* t = child->Find(std::string("Dialog/") + name))
                return t->gameObject().GetComponent<engine::Button>();
        return nullptr;
    }

    TestConsentManager* consent = nullptr;
    ConsentProbe* probe = nullptr;
};

struct ConsentAnswerCase {
    const char* button;
    bool consent;
    const char* stored;
};

// The base already derives from the test class, so only the parameter interface is added;
// TestWithParam would bring in that class a second time.
class ConsentAnswerTest : public TestConsentManagerTest,
                          public ::testing::WithParamInterface<ConsentAnswerCase> {};

TEST_P(ConsentAnswerTest, TheAnswerIsStoredThenAnnouncedAndTheDialogGoes) {
    StartWith(ConsentDialogTemplate());
    ASSERT_TRUE(consent->IsAsking());
    // Extra frames show that the dialog does not answer by itself as time passes.
    Frames(3);
    EXPECT_FALSE(probe->started) << "the dependants wait for the answer";
    engine::Button* button = DialogButton(GetParam().button);
    ASSERT_TRUE(button);
    // No frame runs after the click, so storing, announcing and post-initialisation all have to
    // finish inside it.
    button->Click();
    EXPECT_FALSE(consent->IsAsking());
    EXPECT_EQ(Prefs().GetString("PrivacyStatus"), GetParam().stored);
    ASSERT_TRUE(probe->started);
    // An empty optional is not equal to false, so the Decline case also fails if no record reached
    // the probe.
    EXPECT_EQ(probe->consent, GetParam().consent);
    EXPECT_TRUE(consent->HasBeenPostInitialized());
}

// The dialog asks for consent alone, so the country code stays empty in both records. The button
// name becomes the suffix of the test name, which allows no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentAnswerTest,
    ::testing::Values(ConsentAnswerCase{"Accept", true, R"({"dataShareConsent":true,"countryCode":""})"},
                      ConsentAnswerCase{"Decline", false, R"({"dataShareConsent":false,"countryCode":""})"}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(TestConsentManagerTest, AStoredRecordIsAnnouncedAtOnceWithoutAsking) {
    // The country code differs from the empty one the dialog writes, so rewriting the record from
    // scratch would be noticed.
    const char* stored = R"({"dataShareConsent":false,"countryCode":"FR"})";
    world.Get<engine::Preferences>()->SetString("PrivacyStatus", stored);
    StartWith(ConsentDialogTemplate());
    EXPECT_FALSE(consent->IsAsking());
    ASSERT_TRUE(probe->started);
    EXPECT_EQ(probe->consent, false);
    EXPECT_EQ(Prefs().GetString("PrivacyStatus"), stored);
}

TEST_F(TestConsentManagerTest, WithoutItsDialogNothingIsAskedOrAnnounced) {
    Quorvix::Debug::ScopedCapture reports;
    // Without a dialog nobody can answer, so the manager reports one error and the dependants keep
    // waiting instead of starting with an assumed consent.
    StartWith(nullptr);
    Frames(3);
    EXPECT_FALSE(consent->IsAsking());
    EXPECT_FALSE(probe->started);
    EXPECT_EQ(reports.Messages(Quorvix::Debug::Severity::Error).size(), 1u);
}

}  // namespace

/*
 * Checks what the attribution, social and progression managers send when levels start, are won or
 * are lost. Play raises the entry events of the game states, the managers turn them into SDK
 * calls, and Events reads the resulting outboxes back as text lines, so a test compares whole
 * event sequences. The managers must be added before Start, and one frame has to pass before
 * states are raised. Other tests cover the rounding and text form of scores, starts that fail or
 * lack states, and keep the configured keys out of all output.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "framework/debug/debug.h"
#include "sdk/outbox/event_outbox.h"
#include "services/analytics/attribution_manager.h"
#include "services/analytics/progression_analytics_manager.h"
#include "services/analytics/social_events_manager.h"
#include "services/support/services_fixture.h"

using namespace Quorvix::Analytics;
using Quorvix::Debug;

namespace {

// "name key=value key=value" for each event of one service's outbox, in order.
std::vector<std::string> Events(const sdk::EventOutbox& outbox) {
    std::vector<std::string> out;
    for (const auto& e : outbox.Read().events) {
        std::string line = e.name;
        // Strings are added without quotes and other values as their JSON text, so a number and a
        // string with the same characters look alike here. Parameters appear in the order the
        // container yields them, and the expected lines depend on it: status stands before
        // progression.
        for (auto it = e.params.begin(); it != e.params.end(); ++it)
            line += " " + it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
        out.push_back(line);
    }
    return out;
}

class AnalyticsTest : public ::testing::Test, public services_testing::ServicesFixture {
protected:
    void StartAll(Options options = {}) {
        attribution = AddPersistent<AttributionManager>("Attribution");
        // Empty settings are enough to avoid the error that an unset asset causes, which would
        // otherwise appear in tests that inspect the reports.
        attribution->settings = std::make_shared<Quorvix::ThirdParty::AttributionSDK>();
        social = AddPersistent<SocialEventsManager>("Social");
        progression = AddPersistent<ProgressionAnalyticsManager>("Progression");
        Start(options);
        // Lets the managers finish starting before a test raises its first state.
        Frames(1);
    }
    // Each letter enters a state: p for playing, w for win, l for lose; other characters are
    // skipped. Entering is what the analytics react to, so onExit is not raised. Use just the
    // letters whose states were created by the options.
    void Play(const char* sequence) {
        for (const char* c = sequence; *c; ++c) {
            if (*c == 'p') playing->onEnter.Raise();
            if (*c == 'w') win->onEnter.Raise();
            if (*c == 'l') lose->onEnter.Raise();
        }
    }

    AttributionManager* attribution = nullptr;
    SocialEventsManager* social = nullptr;
    ProgressionAnalyticsManager* progression = nullptr;
};

TEST_F(AnalyticsTest, AWinALossAndARetryReachEachServiceInOrder) {
    StartAll();
    levels->LoadLevel(1);
    Play("p");
    // A score ending in a half tells the services apart: attribution and social send 12.5, while
    // progression sends a whole number, and the tie goes to the even 12.
    score->SetCurrentScore(12.5f);
    Play("w");
    Play("p");
    score->SetCurrentScore(3);
    Play("l");
    Play("p");
    // Of the five states played, only the win reaches attribution and social. Progression gets all
    // five.
    EXPECT_EQ(Events(attribution->Sdk().channel().outbox()),
              std::vector<std::string>{"af_level_achieved af_level=1 af_score=12.5"});
    // activate_app comes from the social SDK's own start, so it stands before the level event.
    EXPECT_EQ(Events(social->Sdk().channel().outbox()),
              (std::vector<std::string>{"activate_app",
                                        "fb_mobile_level_achieved fb_level=Level_1 fb_score=12.5"}));
    EXPECT_EQ(Events(progression->Sdk().channel().outbox()),
              (std::vector<std::string>{
                  "progression status=start progression=Level_1",
                  "progression status=complete progression=Level_1 score=12",
                  "progression status=start progression=Level_1",
                  "progression status=fail progression=Level_1 score=3",
                  "progression status=start progression=Level_1",
              }));
    // The last p opened a level that was not ended, so the manager still considers it started.
    EXPECT_TRUE(progression->LevelStarted());
}

TEST_F(AnalyticsTest, WithoutALevelTheIndexIsZero) {
    StartAll();
    // No LoadLevel call comes first, so the level index falls back to 0 and the score is still 0.
    // The social outbox begins with activate_app, which is why its last entry is compared.
    Play("pw");
    EXPECT_EQ(Events(attribution->Sdk().channel().outbox()),
              std::vector<std::string>{"af_level_achieved af_level=0 af_score=0"});
    EXPECT_EQ(Events(social->Sdk().channel().outbox()).back(),
              "fb_mobile_level_achieved fb_level=Level_0 fb_score=0");
    EXPECT_EQ(Events(progression->Sdk().channel().outbox()).back(),
              "progression status=complete progression=Level_0 score=0");
}

TEST(ProgressionRoundingTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float score;
        int rounded;
    };
    // Ties go to the even side, so 2.5 becomes 2 but 3.5 becomes 4. Values beyond the int range
    // stop at its limits and NaN gives 0, since converting such floats directly is undefined. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int.
    for (auto c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}, Case{0, 0},
                   Case{1e20f, 2147483647}, Case{-1e20f, -2147483647 - 1}, Case{NAN, 0}})
        EXPECT_EQ(ProgressionAnalyticsManager::RoundScore(c.score), c.rounded) << c.score;
}

// Scores in texts: the shortest form that reads back, plain or with an exponent as the standard
// library's float conversion writes it; the same in every build.
TEST(ScoreTextTest, ShortestFormThatReadsBack) {
    struct Case {
        float score;
        const char* text;
    };
    // The shorter of the plain and exponent forms wins, and plain wins a tie. 1200000 and 1.2e+06
    // both take 7 characters, so the plain one stays; 10000000 takes 8 against 5 for 1e+07.
    // Likewise 0.001 ties with 1e-03, but 0.0001 is longer than 1e-04. Negative zero keeps its
    // sign, and infinities and NaN have fixed words.
    for (auto c : {Case{2.5f, "2.5"}, Case{3.0f, "3"}, Case{0.1f, "0.1"}, Case{180.0f, "180"}, Case{0, "0"},
                   Case{-0.0f, "-0"}, Case{-12.25f, "-12.25"}, Case{1.0f / 3.0f, "0.33333334"},
                   Case{1234567.0f, "1234567"}, Case{1200000.0f, "1200000"}, Case{1e7f, "1e+07"},
                   Case{0.001f, "0.001"}, Case{0.0001f, "1e-04"}, Case{1e20f, "1e+20"},
                   Case{3.4028235e38f, "3.4028235e+38"}, Case{1e-45f, "1e-45"}, Case{INFINITY, "inf"},
                   Case{-INFINITY, "-inf"}, Case{NAN, "nan"}})
        EXPECT_EQ(AnalyticsManager::ScoreText(c.score), c.text) << c.text;
#if defined(__cpp_lib_to_chars)
    // Where the standard library has it, the same texts as its conversion, over a spread of floats.
    for (float v = 1e-38f; v < 1e38f; v *= 1.37f) {
        // Multiplying by 1.37 walks through about 556 values between the two bounds, most with
        // long fractions, which are the hard cases for a shortest form. The loop ends well before
        // a float overflows, so v stays finite.
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), v);
        ASSERT_EQ(error, std::errc());
        // to_chars writes no terminating zero, so the string is built from the range up to end.
        EXPECT_EQ(AnalyticsManager::ScoreText(v), std::string(buffer, end)) << std::string(buffer, end);
        EXPECT_EQ(AnalyticsManager::ScoreText(-v), "-" + std::string(buffer, end));
    }
#endif
}

TEST_F(AnalyticsTest, OutOfOrderCallsAreReportedAndStillSent) {
    StartAll();
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    // The second p arrives while a level is open, and that single call raises both assertions.
    Play("pp");
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              (std::vector<std::string>{
                  "A new level has been loaded but the previous one hasn't been failed/completed.",
                  "Can't start a level that was not either failed or completed first."}));
    // The first w properly ends the open level; only the second one finds none started.
    Play("ww");
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert).back(),
              "Can't complete a level that has never started.");
    Play("l");
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert).back(), "Can't fail a level that has never started.");
    // Two starts, two completions and one failure: an assertion reports the wrong order but does
    // not hold the event back.
    EXPECT_EQ(Events(progression->Sdk().channel().outbox()).size(), 5u);
    EXPECT_EQ(capture.Messages(Debug::Severity::Log).front(), "Start Level_0.");
    EXPECT_EQ(capture.Messages(Debug::Severity::Log).back(), "Fail Level_0; Score = 0.");
}

TEST_F(AnalyticsTest, WithoutALoseStateNoFailureIsSent) {
    StartAll(Options{.loseState = false});
    Play("pw");
    // Searches the flattened lines, so a status=fail parameter would be found.
    for (const auto& e : Events(progression->Sdk().channel().outbox()))
        EXPECT_EQ(e.find("fail"), std::string::npos);
}

TEST_F(AnalyticsTest, WithoutAPlayingOrWinStateTheSubscriptionsAreSkippedAndReported) {
    // Added by hand instead of through StartAll, which would supply settings and so suppress the
    // error expected below.
    attribution = AddPersistent<AttributionManager>("Attribution");
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    Start(Options{.playingState = false, .winState = false});
    Frames(1);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              (std::vector<std::string>{"There is no playing game state: level starts are not reported.",
                                        "There is no win game state: level completions are not reported."}));
    EXPECT_EQ(
        capture.Messages(Debug::Severity::Error),
        std::vector<std::string>{"The attribution settings asset is not set; its SDK starts without keys."});
    // The lose state still exists and may be entered. The missing states skip their own
    // subscriptions and do not stop the SDK from starting.
    lose->onEnter.Raise();
    EXPECT_TRUE(attribution->Sdk().IsStarted());
}

TEST_F(AnalyticsTest, AGameflowThatArrivesWithALaterSceneIsHookedOnce) {
    progression = AddPersistent<ProgressionAnalyticsManager>("Progression");
    Start(Options{.gameflow = false});
    // The manager runs for two frames without a gameflow, so it must hook the states later, when a
    // scene load tells it to look again.
    Frames(2);
    CreateGameflow(Options{});
    world.sceneLoaded.Raise(world.activeScene(), engine::LoadSceneMode::Single);
    // A second scene load with the same gameflow must not subscribe again. A double subscription
    // would send four events for "pl" instead of two.
    world.sceneLoaded.Raise(world.activeScene(), engine::LoadSceneMode::Additive);
    Frames(1);
    levels->LoadLevel(1);
    Play("pl");
    EXPECT_EQ(Events(progression->Sdk().channel().outbox()),
              (std::vector<std::string>{"progression status=start progression=Level_1",
                                        "progression status=fail progression=Level_1 score=0"}));
}

TEST_F(AnalyticsTest, AFailedSocialStartIsLoggedAndRetriedOnResume) {
    social = AddPersistent<SocialEventsManager>("Social");
    // Has to be set before Start, because that is when the SDK is first initialised.
    social->Sdk().SetInitializationFails(true);
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    Start();
    Frames(1);
    EXPECT_FALSE(social->Sdk().IsInitialized());
    EXPECT_FALSE(social->IsInitializing());
    EXPECT_EQ(capture.Messages(Debug::Severity::Error),
              std::vector<std::string>{"Failed to initialize the social SDK."});
    // Going to the background is not a retry and sends nothing; the attempt comes with the resume.
    world.SetApplicationPaused(true);
    EXPECT_TRUE(Events(social->Sdk().channel().outbox()).empty());
    social->Sdk().SetInitializationFails(false);
    world.SetApplicationPaused(false);
    EXPECT_TRUE(social->Sdk().IsInitialized());
    // This pause and resume finds the SDK already initialised and still sends activate_app, which
    // accounts for the second entry.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Events(social->Sdk().channel().outbox()),
              (std::vector<std::string>{"activate_app", "activate_app"}));
}

TEST_F(AnalyticsTest, KeysAndIdsNeverReachTheOutboxTheTraceOrTheLog) {
    std::vector<std::string> trace, logged;
    // Trace, log and reports are all tapped before the manager is created, so its earliest output
    // is covered too.
    world.trace().SetCallback([&](const engine::Json& line) { trace.push_back(line.dump()); });
    engine::log::ScopedSink sink([&](engine::log::Severity, std::string_view m) { logged.emplace_back(m); });
    Debug::ScopedCapture reports;
    attribution = AddPersistent<AttributionManager>("Attribution");
    auto settings = std::make_shared<Quorvix::ThirdParty::AttributionSDK>();
    // Both values share a marker word, so one search per output finds either of them.
    settings->appDevKey = "SECRET-DEV-KEY";
    settings->iTunesAppId = "SECRET-APP-ID";
    // Debug mode makes the SDK log its callbacks, which gives the log check something to examine.
    settings->isDebug = true;
    attribution->settings = settings;
    Start();
    Frames(1);
    Play("pw");
    attribution->OnConversionDataSuccess(R"({"af_status":"Organic"})");
    attribution->OnConversionDataFail("offline");
    EXPECT_TRUE(attribution->Sdk().IsDebug());
    ASSERT_FALSE(attribution->Sdk().channel().outbox().file().empty());
    std::ifstream in(attribution->Sdk().channel().outbox().file());
    std::string disk((std::istreambuf_iterator<char>(in)), {});
    // Shows that the file was really read and holds events. Without it, the search for the marker
    // would also pass on an empty string; the checks for a non-empty trace and log serve the same
    // purpose.
    EXPECT_NE(disk.find("af_level_achieved"), std::string::npos);
    EXPECT_EQ(disk.find("SECRET"), std::string::npos);
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    // Reports are merged into the log lines so that one loop checks both.
    for (const auto& r : reports.Reports()) logged.push_back(r.message);
    ASSERT_FALSE(logged.empty()) << "the debug-mode SDK logs its callbacks";
    for (const auto& line : logged) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

}  // namespace

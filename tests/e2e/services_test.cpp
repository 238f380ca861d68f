// The services in the shipped game, headless: the analytics events a win, a loss and a retry
// leave in the outboxes, the development ad provider's interstitial and rewarded flows, and the
// development consent dialog across two runs on one data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "e2e/headless_game.h"
#include "sdk/outbox/event_outbox.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/progression_analytics_manager.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// "name key=value ..." for each event of a service's outbox after `name`'s run.
std::vector<std::string> OutboxEvents(const fs::path& dataDir, const std::string& service,
                                      std::set<std::string>* ids = nullptr) {
    auto read = sdk::ReadOutboxFile(dataDir / "outbox" / (service + ".jsonl"));
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.droppedLines, 0u) << service;
    std::vector<std::string> out;
    for (const auto& e : read.events) {
        EXPECT_EQ(e.service, service);
        if (ids) {
            EXPECT_TRUE(ids->insert(e.id).second) << "id used twice: " << e.id;
        }
        std::string line = e.name;
        for (auto it = e.params.begin(); it != e.params.end(); ++it)
            line += " " + it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
        out.push_back(line);
    }
    return out;
}

// A script grown run by run: the presses so far, and the frame from which the next run is read.
struct Plan {
    json events = Press(30, kScreenMiddleX, kScreenMiddleY);
    int from = 0;
};

// Plays on until the next win or loss after `plan.from`; returns the state entered and its frame.
std::optional<std::pair<std::string, int>> NextEnd(const std::string& name, const Plan& plan,
                                                   const std::string& extra = "", int frames = kMaxFrames) {
    GameRun run = Play(name, plan.events, frames, extra);
    auto win = FirstFrame(run, "state_enter", plan.from, "RunnerWinGameState");
    auto lose = FirstFrame(run, "state_enter", plan.from, "RunnerLoseGameState");
    if (!win && !lose) return std::nullopt;
    if (win && (!lose || *win < *lose)) return std::make_pair(std::string("win"), *win);
    return std::make_pair(std::string("lose"), *lose);
}

TEST(ServicesEndToEnd, AWinALossAndARetryLeaveExactlyTheirAnalyticsEvents) {
    const std::string name = "analytics_win_loss_retry";
    Plan plan;
    // Win, go on to the next level without steering, until a level is lost (a rope nobody
    // balances on), then retry it and start the retried run.
    bool lost = false;
    for (int level = 0; level < 6 && !lost; ++level) {
        auto end = NextEnd(name, plan);
        ASSERT_TRUE(end) << "no end after frame " << plan.from;
        int press = end->second + kPanelSettleFrames;
        if (end->first == "win") {
            Append(plan.events, Press(press, kWinNextX, kWinNextY));
        } else {
            Append(plan.events, Press(press, kLoseRetryX, kLoseRetryY));
            lost = true;
        }
        Append(plan.events, Press(press + 40, kScreenMiddleX, kScreenMiddleY));
        plan.from = press + 41;
    }
    ASSERT_TRUE(lost) << "some shipped level is lost when nobody steers";
    fs::remove_all(fs::path(RunFolder(name)) / "data");
    GameRun run = Play(name, plan.events, plan.from + 60);
    ASSERT_EQ(run.exitCode, 0);

    // What the services must have been sent, from what the trace says happened.
    std::vector<std::string> attribution, social{"activate_app"}, progression;
    int level = 0;
    float score = 0;
    int wins = 0, losses = 0, starts = 0;
    for (const json& l : run.trace) {
        const std::string event = l.at("event");
        if (event == "level_loaded") level = l.at("index");
        if (event == "score") score = l.at("value").get<float>();
        if (event != "state_enter") continue;
        const std::string state = l.at("state");
        const std::string p = "Level_" + std::to_string(level);
        const std::string text = Quorvix::Analytics::AnalyticsManager::ScoreText(score);
        const std::string rounded =
            std::to_string(Quorvix::Analytics::ProgressionAnalyticsManager::RoundScore(score));
        if (state == "RunnerPlayingGameState") {
            ++starts;
            progression.push_back("progression status=start progression=" + p);
        } else if (state == "RunnerWinGameState") {
            ++wins;
            attribution.push_back("af_level_achieved af_level=" + std::to_string(level) +
                                  " af_score=" + text);
            social.push_back("fb_mobile_level_achieved fb_level=" + p + " fb_score=" + text);
            progression.push_back("progression status=complete progression=" + p + " score=" + rounded);
        } else if (state == "RunnerLoseGameState") {
            ++losses;
            progression.push_back("progression status=fail progression=" + p + " score=" + rounded);
        }
    }
    ASSERT_GE(wins, 1);
    ASSERT_EQ(losses, 1);
    ASSERT_EQ(starts, wins + losses + 1) << "the retried level has started";
    EXPECT_EQ(progression.front(), "progression status=start progression=Level_0");
    EXPECT_EQ(attribution.front().rfind("af_level_achieved af_level=0 af_score=", 0), 0u);

    std::set<std::string> ids;
    const fs::path data = fs::path(RunFolder(name)) / "data";
    EXPECT_EQ(OutboxEvents(data, "attribution", &ids), attribution);
    EXPECT_EQ(OutboxEvents(data, "social", &ids), social);
    EXPECT_EQ(OutboxEvents(data, "progression", &ids), progression);
    // One trace line per event, each queued.
    size_t traced = 0;
    for (const json& l : run.trace)
        if (l.at("event") == "analytics") {
            ++traced;
            EXPECT_TRUE(l.at("queued").get<bool>());
        }
    EXPECT_EQ(traced, ids.size());
}

// A copy of the shipped scene whose between-levels interstitial counts `completions` attempts
// and waits `delay` seconds.
fs::path SceneWithInterstitial(const std::string& name, float delay, int completions) {
    std::ifstream in(fs::path(BR_SOURCE_DIR) / "assets/scenes/game.scene.json");
    json scene = json::parse(in);
    bool found = false;
    for (json& object : scene.at("objects")) {
        if (!object.contains("components")) continue;
        for (json& c : object.at("components"))
            if (c.value("type", "") == "InterLevelInterstitial") {
                c["minDelayBetweenInterstitials"] = delay;
                c["minLevelCompletionsBetweenInterstitials"] = completions;
                found = true;
            }
    }
    EXPECT_TRUE(found) << "the shipped scene holds the between-levels interstitial";
    fs::path dir = RunFolder(name);
    fs::create_directories(dir);
    fs::path file = dir / "game.scene.json";
    std::ofstream(file) << scene.dump();
    return file;
}

std::vector<std::string> AdLines(const GameRun& run, int from, int to) {
    std::vector<std::string> out;
    for (const json& l : Lines(run, "ad", from, to)) out.push_back(l.at("what"));
    return out;
}

// Screen points of the test ad's close button and of the win panel's rewarded-ad button.
constexpr int kAdCloseX = 475, kAdCloseY = 895;
constexpr int kWinRewardedX = 270, kWinRewardedY = 395;
constexpr int kWinRetryX = 270, kWinRetryY = 150;

TEST(ServicesEndToEnd, TestAdsShowAnInterstitialAfterTheSetAttemptsAndTheRewardedButtonFollowsReadiness) {
    const std::string name = "test_ads";
    fs::path scene = SceneWithInterstitial(name, 1000, 2);
    const std::string extra = "--test-ads --scene '" + scene.string() + "'";
    Plan plan;
    auto first = NextEnd(name, plan, extra);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->first, "win");
    const int win1 = first->second;
    // The rewarded ad was loaded long before: the button is enabled when the panel shows.
    GameRun run = Play(name, plan.events, win1 + 5, extra);
    auto button = Lines(run, "rewarded_button", win1, win1 + 1);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_TRUE(button[0].at("interactable").get<bool>());
    EXPECT_TRUE(button[0].at("ready").get<bool>());

    // Watch the rewarded ad, close it, then retry from the win panel: one ended attempt, no interstitial.
    const int watch = win1 + kPanelSettleFrames;
    Append(plan.events, Press(watch, kWinRewardedX, kWinRewardedY));
    Append(plan.events, Press(watch + 30, kAdCloseX, kAdCloseY));
    Append(plan.events, Press(watch + 60, kWinRetryX, kWinRetryY));
    Append(plan.events, Press(watch + 100, kScreenMiddleX, kScreenMiddleY));
    plan.from = watch + 101;
    run = Play(name, plan.events, -1, extra);
    EXPECT_EQ(AdLines(run, watch, watch + 100),
              (std::vector<std::string>{"rewarded_displayed", "rewarded_reward", "rewarded_hidden",
                                        "rewarded_loaded"}))
        << "a closed rewarded ad grants its reward and the next one loads";
    auto afterClick = Lines(run, "rewarded_button", watch, watch + 2);
    ASSERT_FALSE(afterClick.empty());
    EXPECT_FALSE(afterClick.back().at("interactable").get<bool>()) << "the click disables the button";
    ASSERT_TRUE(FirstFrame(run, "state_enter", watch + 60, "RunnerStartGameState"))
        << "retry reached the start";

    // The second ended attempt asks for the interstitial; closing it restarts the counting.
    auto second = NextEnd(name, plan, extra);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->first, "win");
    const int win2 = second->second;
    const int retry2 = win2 + kPanelSettleFrames;
    Append(plan.events, Press(retry2, kWinRetryX, kWinRetryY));
    Append(plan.events, Press(retry2 + 40, kAdCloseX, kAdCloseY));
    Append(plan.events, Press(retry2 + 80, kScreenMiddleX, kScreenMiddleY));
    run = Play(name, plan.events, -1, extra);
    auto again = Lines(run, "rewarded_button", win2, win2 + 1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].at("interactable").get<bool>())
        << "the rewarded ad was loaded again after it closed";
    EXPECT_EQ(AdLines(run, plan.from, retry2), std::vector<std::string>{}) << "nothing between the two wins";
    EXPECT_EQ(AdLines(run, retry2, retry2 + 80),
              (std::vector<std::string>{"interstitial_displayed", "interstitial_hidden"}));
    EXPECT_EQ(AdLines(run, retry2 + 41, retry2 + 80).front(), "interstitial_hidden");
    // The press that closed the ad did not start the run: the next press did.
    auto playing = FirstFrame(run, "state_enter", retry2, "RunnerPlayingGameState");
    ASSERT_TRUE(playing);
    EXPECT_EQ(*playing, retry2 + 80);
}

TEST(ServicesEndToEnd, TestAdsShowAnInterstitialOnceTheDelayHasPassedWithoutCounting) {
    const std::string name = "test_ads_delay";
    // Attempts end about 45 s apart: the first ends within the minute after the start (counted,
    // one of a thousand), the second after it (shown at once).
    fs::path scene = SceneWithInterstitial(name, 60, 1000);
    const std::string extra = "--test-ads --scene '" + scene.string() + "'";
    Plan plan;
    std::vector<bool> shown;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A retried first level ends about 2,700 frames after its start.
        auto end = NextEnd(name, plan, extra, plan.from + 6000);
        ASSERT_TRUE(end) << "attempt " << attempt;
        ASSERT_EQ(end->first, "win");
        const int retry = end->second + kPanelSettleFrames;
        Append(plan.events, Press(retry, kWinRetryX, kWinRetryY));
        GameRun run = Play(name, plan.events, retry + 20, extra);
        const auto ads = AdLines(run, end->second, retry + 20);
        const bool displayed = std::find(ads.begin(), ads.end(), "interstitial_displayed") != ads.end();
        shown.push_back(displayed);
        int start = retry + 40;
        if (displayed) {
            Append(plan.events, Press(retry + 40, kAdCloseX, kAdCloseY));
            start = retry + 80;
        }
        Append(plan.events, Press(start, kScreenMiddleX, kScreenMiddleY));
        plan.from = start + 1;
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(ServicesEndToEnd, WithoutTestAdsTheRewardedButtonStaysDisabledAndNoAdIsShown) {
    Plan plan;
    auto end = NextEnd("no_ads", plan);
    ASSERT_TRUE(end);
    GameRun run = Play("no_ads", plan.events, end->second + 5);
    auto button = Lines(run, "rewarded_button", end->second, end->second + 1);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_FALSE(button[0].at("interactable").get<bool>());
    EXPECT_FALSE(button[0].at("ready").get<bool>());
    EXPECT_TRUE(Lines(run, "ad", 0, end->second + 5).empty());
}

// Screen point of the consent dialog's accept button.
constexpr int kConsentAcceptX = 165, kConsentAcceptY = 360;

TEST(ServicesEndToEnd, TestConsentAsksOnceStoresTheAnswerAndStartsTheServicesAfterIt) {
    fs::path data = fs::path(RunFolder("consent")) / "shared-data";
    fs::remove_all(data);
    const std::string extra = "--test-consent --data-dir '" + data.string() + "'";
    json events = Press(20, kConsentAcceptX, kConsentAcceptY);
    Append(events, Press(60, kScreenMiddleX, kScreenMiddleY));
    GameRun first = Play("consent", events, 90, extra);
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(FirstFrame(first, "consent_dialog"), 1);
    auto consent = FirstLine(first, "consent", 0);
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->at("frame"), 21) << "answered by the press's release";
    EXPECT_TRUE(consent->at("asked").get<bool>());
    EXPECT_TRUE(consent->at("dataShareConsent").get<bool>());
    auto activated = FirstFrame(first, "analytics");
    ASSERT_TRUE(activated);
    EXPECT_GE(*activated, 21) << "the services start after the answer";
    EXPECT_EQ(FirstFrame(first, "state_enter", 0, "RunnerPlayingGameState"), 60)
        << "the press on the dialog did not start the run";
    std::ifstream prefs(data / "preferences.json");
    ASSERT_TRUE(prefs);
    json stored = json::parse(prefs);
    EXPECT_EQ(stored.at("PrivacyStatus"), R"({"dataShareConsent":true,"countryCode":""})");

    GameRun second = Play("consent", Press(30, kScreenMiddleX, kScreenMiddleY), 60, extra);
    EXPECT_FALSE(FirstFrame(second, "consent_dialog"));
    auto stored2 = FirstLine(second, "consent", 0);
    ASSERT_TRUE(stored2);
    EXPECT_FALSE(stored2->at("asked").get<bool>());
    EXPECT_EQ(stored2->at("frame"), 1);
    EXPECT_EQ(FirstFrame(second, "analytics"), 1) << "started from the stored record at once";
    EXPECT_EQ(FirstFrame(second, "state_enter", 0, "RunnerPlayingGameState"), 30);
}

}  // namespace

namespace {

TEST(ServicesEndToEnd, ADevelopmentProviderNeedsAGameInstanceToHoldIt) {
    // Samples only: no build list, and a scene without a game instance.
    for (const char* flag : {"--test-ads", "--test-consent"}) {
        GameRun run = e2e::Play("no_instance", e2e::Press(5, 10, 10), 10,
                                std::string(flag) + " --assets '" BR_SOURCE_DIR
                                                    "/assets/samples' --scene '" BR_SOURCE_DIR
                                                    "/assets/samples/hello.scene.json'");
        EXPECT_EQ(run.exitCode, 2) << flag;
        std::ifstream err(fs::path(e2e::RunFolder("no_instance")) / "stderr.txt");
        std::string line;
        std::getline(err, line);
        EXPECT_EQ(line, std::string("balance-runner: error: ") + flag +
                            ": no scene of the run has a GameInstance to hold the provider");
    }
}

}  // namespace

namespace {

// The shipped start: the boot logos, then the game scene with the game instance and its back-ends;
// the development providers come with it.
TEST(ServicesEndToEnd, FromTheBootSceneTheGameScenesLevelsAreReported) {
    fs::path dir = e2e::RunFolder("from_boot");
    std::ofstream(dir / "input.json")
        << json{{"events", e2e::Press(200, kScreenMiddleX, kScreenMiddleY)}}.dump();
    fs::remove_all(dir / "data");
    std::string command = "'" BR_EXECUTABLE "' --headless --test-ads --frames 3000 --input '" +
                          (dir / "input.json").string() + "' --data-dir '" + (dir / "data").string() +
                          "' --trace '" + (dir / "trace.jsonl").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto events = OutboxEvents(dir / "data", "progression");
    ASSERT_GE(events.size(), 2u) << "the first level is won within the run";
    EXPECT_EQ(events[0], "progression status=start progression=Level_0");
    EXPECT_EQ(events[1].rfind("progression status=complete progression=Level_0 score=", 0), 0u);
    EXPECT_EQ(OutboxEvents(dir / "data", "attribution").size(), 1u);
    std::ifstream trace(dir / "trace.jsonl");
    std::string line;
    bool adsStarted = false;
    while (std::getline(trace, line))
        adsStarted = adsStarted || line.find(R"("what":"initialized")") != std::string::npos;
    EXPECT_TRUE(adsStarted) << "the test ad provider came with the game scene's game instance";
}

}  // namespace

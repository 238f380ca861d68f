// The services of the shipped game scene: what its game instance registers, and the win panel's
// rewarded-ad button with an ad provider whose readiness the test sets (the button follows
// readiness only when the panel shows).
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/json_text.h"
#include "engine/setup/standard_subsystems.h"
#include "engine/ui/button.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "framework/gameflow/gameflow_manager.h"
#include "framework/state/game_state.h"
#include "modules/timing/destroy_on_awake.h"
#include "services/advertisement/advertisement_manager.h"
#include "services/analytics/attribution_manager.h"
#include "services/analytics/progression_analytics_manager.h"
#include "services/analytics/social_events_manager.h"
#include "services/privacy/privacy_manager.h"

namespace {

namespace fs = std::filesystem;

// A provider that is always initialised and whose rewarded readiness the test sets.
class WinPanelAdProvider : public Quorvix::Advertisement::AdvertisementManager {
    ENGINE_OBJECT(WinPanelAdProvider, Quorvix::Advertisement::AdvertisementManager)

    bool IsRewardedAdReady() const override { return rewardedReady; }
    // Loading and showing the other ad kinds does nothing; the tests only look at rewarded ads.
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    void LoadRewardedAd() override {}
    // Counts the calls, so a test can tell that a click asked for exactly one ad.
    void ShowRewardedAd() override { ++rewardedShown; }
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    // Reports itself initialised as soon as privacy data arrives, without reading it, so readiness
    // depends on `rewardedReady` alone.
    void OnPrivacyDataAvailable(const Quorvix::Privacy::UserPrivacyData*) override { OnInitialized(); }
    void OnPostPrivacyDataAvailable() override {}

    bool rewardedReady = false;
    int rewardedShown = 0;
};

}  // namespace

// The string is the name scene data uses for this type; Load writes the same one into the copied
// scene, so the two must stay equal.
ENGINE_DEFINE_TYPE(WinPanelAdProvider, "WinPanelTestAdProvider") {}

namespace {

using Quorvix::Framework::GameInstance;

// Runs the shipped scene from a temporary copy. A test first calls Load, which fills the pointers
// below, and then moves through the states with Enter and Win; neither works before Load, because
// both use `flow`.
class ShippedServices : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("win-panel-rewarded-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        engine::SubsystemOptions options;
        options.dataDir = (folder / "data").string();
        engine::InstallStandardSubsystems(world, options);
        world.assets().AddRoot((fs::path(BR_SOURCE_DIR) / "assets").string());
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure instead of throwing, and a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The shipped game scene, with the test provider among the game instance's children or not.
    void Load(bool withProvider) {
        const fs::path shipped = fs::path(BR_SOURCE_DIR) / "assets/scenes/game.scene.json";
        // Parsed into memory and written out elsewhere, so the shipped file is never changed.
        engine::Json scene = engine::ParseJson(engine::ReadFileText(shipped), shipped.string());
        if (withProvider) {
            bool added = false;
            for (auto& object : scene.at("objects"))
                if (object.value("name", "") == "GameInstance") {
                    // Adds a child object named "Ads" with the provider as its only component, in
                    // the same form the scene file uses.
                    object["children"].push_back(
                        {{"name", "Ads"}, {"components", {{{"type", "WinPanelTestAdProvider"}}}}});
                    added = true;
                }
            // If the object were renamed in the scene, the loop would add nothing; this says so
            // directly instead of letting later checks fail for no clear reason.
            ASSERT_TRUE(added) << "the shipped scene holds the game instance";
        }
        const fs::path copy = folder / "game.scene.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // completely written before the next line loads it.
        std::ofstream(copy) << scene.dump();
        ASSERT_EQ(world.LoadSceneFileNow(copy.string()), "");
        Frames(2);
        // Stays null when the scene was loaded without the provider, so only tests that call
        // Load(true) may use it.
        provider = GameInstance::GetPersistentManager<WinPanelAdProvider>();
        flow = GameInstance::GameflowMgr();
        ASSERT_TRUE(flow);
        button = FindButton("WinPanel/RewardedButton");
        ASSERT_TRUE(button);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1 / 60.f);
    }
    // The path starts below a root, whose own name is not part of it. The first root with a match
    // decides, and the result is null if that object has no button.
    engine::Button* FindButton(const std::string& path) {
        for (auto* root : world.activeScene().GetRootGameObjects())
            if (auto* t = root->transform().Find(path)) return t->gameObject().GetComponent<engine::Button>();
        return nullptr;
    }
    template <class State>
    void Enter() {
        // A refused switch fails here. The frame after it lets the panels react to the new state
        // before anything is checked.
        ASSERT_TRUE(flow->SwitchGameState<State>());
        Frames(1);
    }
    // Start, playing, win: the shipped machine's only way to the win state.
    void Win() {
        // Skipped when the start state is already active. Called in the win state, this goes back
        // to start first, so the win panel is hidden and shown again, which the readiness test
        // relies on.
        if (!engine::Cast<Quorvix::Framework::StartGameStateBase>(flow->CurrentState()))
            Enter<Quorvix::Framework::StartGameStateBase>();
        Enter<Quorvix::Framework::PlayingGameStateBase>();
        Enter<Quorvix::Framework::WinGameStateBase>();
    }

    // Declared before the world, so it is built first and destroyed last and catches messages from
    // the load as well as from the shutdown.
    Quorvix::Debug::ScopedCapture debug;
    fs::path folder;
    engine::World world;
    WinPanelAdProvider* provider = nullptr;
    Quorvix::Framework::GameflowManager* flow = nullptr;
    engine::Button* button = nullptr;
};

// Checks the shipped scene as it is, without the test provider: which managers register and in
// what order, that no ad or privacy manager is among them, and that no placeholder component is
// left.
TEST_F(ShippedServices, TheGameInstanceRegistersTheThreeBackEndsAndThePlaceholdersRemoveThemselves) {
    Load(false);
    std::vector<std::string> registered;
    // Empty entries in the list are skipped; the remaining names are compared in order, so a
    // manager that registers earlier or later than expected fails too.
    for (const auto& manager : GameInstance::Instance()->Managers())
        if (manager) registered.push_back(manager->GetType().Name());
    EXPECT_EQ(registered, (std::vector<std::string>{"ProgressBarLoadingScreen", "AttributionManager",
                                                    "SocialEventsManager", "ProgressionAnalyticsManager"}));
    EXPECT_FALSE(GameInstance::GetPersistentManager<Quorvix::Advertisement::AdvertisementManager>(true));
    EXPECT_FALSE(GameInstance::GetPersistentManager<Quorvix::Privacy::PrivacyManager>(true));
    for (auto* child : GameInstance::InstanceGameObject()->transform().children())
        EXPECT_FALSE(child->gameObject().GetComponent<Quorvix::Modules::DestroyOnAwake>())
            << child->gameObject().name() << " kept its placeholder";
    // With no privacy manager to wait for, each back end has to start right away and say so. The
    // count must be 1: 0 means it did not start this way, 2 that it did so twice.
    const auto warnings = debug.Messages(Quorvix::Debug::Severity::Warning);
    for (const char* backEnd : {"AttributionManager", "SocialEventsManager", "ProgressionAnalyticsManager"})
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                             std::string("No PrivacyManager available, initialize ") + backEnd + " (" +
                                 backEnd + ") right away."),
                  1)
            << backEnd;
}

// Shows the panel three times, with readiness false, true and false again, and checks that the
// button changes only at those moments or on a click.
TEST_F(ShippedServices, TheRewardedButtonFollowsReadinessEachTimeThePanelShows) {
    Load(true);
    ASSERT_TRUE(provider);
    EXPECT_FALSE(button->IsInteractable()) << "not interactable in the scene data";

    Win();
    EXPECT_FALSE(button->IsInteractable()) << "no ad ready when the panel showed";
    provider->rewardedReady = true;
    // The panel stays open for these frames, which gives a polling button the time to switch on
    // and fail the check.
    Frames(5);
    EXPECT_FALSE(button->IsInteractable()) << "readiness is read when the panel shows, not polled";

    // Passes through start and playing back to win, so the panel shows anew and now finds an ad
    // ready.
    Win();
    EXPECT_TRUE(button->IsInteractable());
    button->Click();
    EXPECT_EQ(provider->rewardedShown, 1);
    EXPECT_FALSE(button->IsInteractable()) << "a click disables the button";
    Enter<Quorvix::Framework::StartGameStateBase>();
    EXPECT_FALSE(button->IsInteractable()) << "hiding the panel leaves the button as it was";

    provider->rewardedReady = false;
    // The click disabled the button, and showing the panel without a ready ad does not enable it
    // again.
    Win();
    EXPECT_FALSE(button->IsInteractable()) << "without a ready ad the button stays as it was";
}

// Covers a game that ships without an ad provider, where the button has no one to ask for an ad.
TEST_F(ShippedServices, WithoutAProviderTheButtonStaysDisabledAndAClickIsHarmless) {
    Load(false);
    EXPECT_FALSE(GameInstance::GetPersistentManager<Quorvix::Advertisement::AdvertisementManager>(true));
    Win();
    EXPECT_FALSE(button->IsInteractable());
    // Switched on by hand, because without a provider the panel never enables it and the click
    // path would not be reached.
    button->SetInteractable(true);
    button->Click();
    // The click turns the button off even though there was no ad to show.
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace

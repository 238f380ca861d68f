/*
 * Checks the route of an analytics event from a service SDK through its channel into an outbox,
 * and from there to an uploader if one is set. The world decides where events are kept: with a
 * Preferences subsystem they go to a file under its data folder, without one they stay in memory.
 * Sending also writes a line to the world's trace. The last test covers the separate parsing of
 * attribution callback text.
 */
#include "sdk/analytics/analytics_channel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "sdk/analytics/attribution_sdk.h"
#include "sdk/analytics/progression_sdk.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed after the test.
struct DataFolder : test_support::ScratchFolder {
    DataFolder() : ScratchFolder("br-channel") {}
};

TEST(AnalyticsChannelTest, EventsGoToTheServicesOutboxUnderTheDataFolderAndToTheTrace) {
    DataFolder data;
    engine::World world;
    world.AddSubsystem<engine::Preferences>(data.path());
    std::vector<engine::Json> trace;
    // Set before the event is sent, so the single line expected below belongs to that event.
    world.trace().SetCallback([&](const engine::Json& line) { trace.push_back(line); });
    sdk::ProgressionSdk progression(world);
    EXPECT_TRUE(progression.AddProgressionEvent(sdk::ProgressionStatus::Fail, "Level_3", 7));

    EXPECT_EQ(progression.channel().outbox().file(), data.path() / "outbox" / "progression.jsonl");
    auto read = sdk::ReadOutboxFile(data.path() / "outbox" / "progression.jsonl");
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].params,
              (engine::Json{{"status", "fail"}, {"progression", "Level_3"}, {"score", 7}}));
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].at("event"), "analytics");
    EXPECT_EQ(trace[0].at("service"), "progression");
    EXPECT_EQ(trace[0].at("params"), read.events[0].params);
    EXPECT_TRUE(trace[0].at("queued").get<bool>());
}

TEST(AnalyticsChannelTest, AWorldWithoutADataFolderKeepsEventsInMemory) {
    engine::World world;
    sdk::AttributionSdk attribution(world);
    EXPECT_TRUE(attribution.SendEvent("e", {{"k", "v"}}));
    EXPECT_TRUE(attribution.channel().outbox().file().empty());
    EXPECT_EQ(attribution.channel().outbox().Read().events.size(), 1u);
}

TEST(AnalyticsChannelTest, AnUploaderThatDeliversEmptiesTheOutbox) {
    struct TakeAll : sdk::OutboxUploader {
        size_t Upload(const std::vector<sdk::OutboxEvent>& pending) override {
            // Adds up over calls, so the total is right whether the events arrive in one batch or
            // several. Returning the full count tells the outbox that nothing is left pending.
            delivered += pending.size();
            return pending.size();
        }
        size_t delivered = 0;
    };
    DataFolder data;
    engine::World world;
    world.AddSubsystem<engine::Preferences>(data.path());
    sdk::AnalyticsChannel channel(world, "svc");
    auto uploader = std::make_unique<TakeAll>();
    // Ownership moves into the channel below, so the raw pointer is taken first to read the count
    // afterwards.
    TakeAll* seen = uploader.get();
    channel.Send("kept", {});
    channel.SetUploader(std::move(uploader));
    channel.Send("sent", {});
    EXPECT_EQ(seen->delivered, 2u) << "the earlier queued event goes with the new one";
    EXPECT_TRUE(channel.outbox().Read().events.empty());
}

TEST(AttributionSdkTest, CallbackTextBecomesAMapAndBadTextAnEmptyOne) {
    auto map = sdk::AttributionSdk::CallbackStringToDictionary(R"({"a":"x","n":3,"o":{"k":1}})");
    // String values lose their quotes, while other values are kept as their JSON text: 3 becomes
    // "3" and the object becomes {"k":1}.
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "x"}, {"n", "3"}, {"o", R"({"k":1})"}}));
    // Valid JSON that is not an object, such as [1], counts as bad text too.
    for (const char* bad : {"", "not json", "[1]", "{\"a\":", "\"text\""})
        EXPECT_TRUE(sdk::AttributionSdk::CallbackStringToDictionary(bad).empty()) << bad;
}

}  // namespace

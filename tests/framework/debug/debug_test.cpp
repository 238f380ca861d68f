/*
 * Exercises the debug logging and assertion layer through its four outlets: the platform log sink,
 * standard error, scoped captures and the assert handler. The development switch and the assert
 * handler are static settings that outlive a test, so the two helper classes change them in their
 * constructors and put them back in their destructors. The tests then compare the complete
 * recorded output with the expected one, so an extra message fails them as surely as a lost one.
 */
#include "framework/debug/debug.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/control/main_controllers.h"

using Quorvix::Debug;

namespace {

// Restores the configuration a test changed.
class DevelopmentOutput {
public:
    // The old value is read in the initializer list, before the body overwrites it; reading it
    // later would make the destructor restore the test's own setting.
    explicit DevelopmentOutput(bool on) : previous_(Debug::DevelopmentOutput()) {
        Debug::SetDevelopmentOutput(on);
    }
    ~DevelopmentOutput() { Debug::SetDevelopmentOutput(previous_); }

private:
    bool previous_;
};

// Records the failed assertions handed to the handler while it lives.
class RecordingAssertHandler {
public:
    // The installed lambda captures this, so the object has to stay where it was built until the
    // destructor has replaced the handler.
    RecordingAssertHandler() {
        previous_ =
            Debug::SetAssertHandler([this](const Debug::Report& r) { messages.push_back(r.message); });
    }
    ~RecordingAssertHandler() { Debug::SetAssertHandler(std::move(previous_)); }
    std::vector<std::string> messages;

private:
    Debug::AssertHandler previous_;
};

TEST(Debug, PrefixIsBracketedFourLettersAndABlank) {
    EXPECT_EQ(Debug::logPrefix, "[QRVX] ");
}

TEST(Debug, ShippedConfigurationWritesNothing) {
    DevelopmentOutput off(false);
    // Takes the failed assertion below in place of the handler installed before, so the test
    // depends only on the two outputs it checks.
    RecordingAssertHandler handler;
    std::vector<std::string> platform;
    engine::log::ScopedSink sink(
        [&](engine::log::Severity, std::string_view m) { platform.emplace_back(m); });
    testing::internal::CaptureStderr();
    Debug::Assert(false, "x");
    Debug::Log("log");
    Debug::LogWarning("warning");
    Debug::LogError("error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(platform.empty());
}

TEST(Debug, DevelopmentConfigurationWritesPrefixedLinesAtTheirSeverity) {
    DevelopmentOutput on(true);
    RecordingAssertHandler handler;
    std::vector<std::pair<engine::log::Severity, std::string>> lines;
    engine::log::ScopedSink sink(
        [&](engine::log::Severity s, std::string_view m) { lines.emplace_back(s, std::string(m)); });
    engine::World world;
    auto* go = world.CreateObject("Hero");
    // A component as context is written as object name and type name, "Hero/MainCharacter", while
    // the object itself gives just "Hero".
    auto* character = go->AddComponent<MainCharacter>();

    Debug::Log("hello");
    Debug::LogWarning(42);
    Debug::LogError("bad", character);
    Debug::Assert(true, "never");
    Debug::Assert(false, "broken", go);
    Debug::Assert(false);

    using S = engine::log::Severity;
    // Six calls give five lines, because the assertion that holds writes nothing. A failed
    // assertion goes out at Error severity, and one without a message drops the colon as well.
    const std::vector<std::pair<S, std::string>> expected = {
        {S::Info, "[QRVX] hello"},
        {S::Warning, "[QRVX] 42"},
        {S::Error, "[QRVX] bad (Hero/MainCharacter)"},
        {S::Error, "[QRVX] Assertion failed: broken (Hero)"},
        {S::Error, "[QRVX] Assertion failed"},
    };
    EXPECT_EQ(lines, expected);
}

TEST(Debug, DevelopmentOutputGoesToStandardError) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under node the test cannot capture standard error by redirecting its file descriptor";
#endif
    DevelopmentOutput on(true);
    testing::internal::CaptureStderr();
    Debug::LogWarning("careful");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[QRVX] careful"), std::string::npos) << err;
}

TEST(Debug, ACaptureSeesEveryReportInEveryConfiguration) {
    for (bool dev : {false, true}) {
        DevelopmentOutput mode(dev);
        Debug::ScopedCapture capture(Debug::Assertions::Expected);
        Debug::Log(std::string("a"));
        Debug::Assert(1 + 1 == 3, "math");
        Debug::Assert(true, "fine");
        // The log call and the one failed assertion make two. ASSERT_EQ ends the test on a wrong
        // count, before the indexing below could run past the end.
        ASSERT_EQ(capture.Reports().size(), 2u);
        EXPECT_EQ(capture.Reports()[0].severity, Debug::Severity::Log);
        EXPECT_EQ(capture.Reports()[1].message, "math");
        EXPECT_EQ(capture.Messages(Debug::Severity::Assert), (std::vector<std::string>{"math"}));
    }
}

TEST(Debug, ACaptureRestoresThePreviousSink) {
    Debug::ScopedCapture outer;
    {
        Debug::ScopedCapture inner;
        Debug::Log("inner");
        EXPECT_EQ(inner.Reports().size(), 1u);
    }
    Debug::Log("outer");
    ASSERT_EQ(outer.Reports().size(), 1u);
    EXPECT_EQ(outer.Reports()[0].message, "outer");
}

TEST(Debug, TheAssertHandlerSeesFailedAssertionsUnlessACaptureExpectsThem) {
    RecordingAssertHandler handler;
    Debug::Assert(true, "holds");
    Debug::Assert(false, "first");
    {
        Debug::ScopedCapture looking;  // a capture that does not expect assertions hides none
        Debug::Assert(false, "second");
        EXPECT_EQ(looking.Messages(Debug::Severity::Assert), (std::vector<std::string>{"second"}));
    }
    {
        Debug::ScopedCapture expecting(Debug::Assertions::Expected);
        Debug::Assert(false, "expected");
        // The nested capture does not expect assertions itself, yet the enclosing one still keeps
        // "expected too" from the handler.
        Debug::ScopedCapture nested;
        Debug::Assert(false, "expected too");
    }
    Debug::Assert(false);
    // The empty string comes from the last assertion, which has no message but still reaches the
    // handler once both captures are gone.
    EXPECT_EQ(handler.messages, (std::vector<std::string>{"first", "second", ""}));
}

TEST(Debug, ASetAssertHandlerReturnsThePreviousOne) {
    int calls = 0;
    Debug::AssertHandler outer = Debug::SetAssertHandler([&](const Debug::Report&) { ++calls; });
    // Putting the old handler back returns the lambda just installed, which also takes its
    // reference to the local counter out of the static setting before the test ends.
    Debug::AssertHandler mine = Debug::SetAssertHandler(std::move(outer));
    ASSERT_TRUE(mine);
    mine(Debug::Report{Debug::Severity::Assert, "x", ""});
    EXPECT_EQ(calls, 1);
}

}  // namespace

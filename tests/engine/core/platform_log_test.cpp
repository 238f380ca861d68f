// The platform log without a sink of its own: standard error, labelled lines, and no debug lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/log_file.h"

namespace {

using engine::log::Severity;

// One message is written at each severity with no sink installed, and everything that reaches
// standard error is compared as a whole, so label, separator and line end all count. The sink is
// shared by the process, so a case has to put back what it replaced. A second test covers the
// reading of severity names.
struct PlatformLogCase {
    Severity severity;
    // Empty means that nothing at all may be written.
    const char* onStandardError;
};

class PlatformLogDefault : public testing::TestWithParam<PlatformLogCase> {};

TEST_P(PlatformLogDefault, WritesALabelledLineToStandardErrorExceptForDebugLines) {
    // SetSink hands back the sink it replaces, which is kept for the restore below.
    const engine::log::Sink none = engine::log::SetSink(nullptr);
    testing::internal::CaptureStderr();
    engine::log::Write(GetParam().severity, "a message");
    // This also ends the capture, which must happen before the next case starts its own.
    const std::string written = testing::internal::GetCapturedStderr();
    engine::log::SetSink(none);
    EXPECT_EQ(written, GetParam().onStandardError);
}

INSTANTIATE_TEST_SUITE_P(Severities, PlatformLogDefault,
                         testing::Values(PlatformLogCase{Severity::Debug, ""},
                                         PlatformLogCase{Severity::Info, "info: a message\n"},
                                         PlatformLogCase{Severity::Warning, "warning: a message\n"},
                                         PlatformLogCase{Severity::Error, "error: a message\n"}));

TEST(PlatformLogSeverityNames, AreReadInAnyCaseAndNothingElseIsOne) {
    EXPECT_EQ(engine::log::ParseSeverity("Debug"), Severity::Debug);
    EXPECT_EQ(engine::log::ParseSeverity("INFO"), Severity::Info);
    EXPECT_EQ(engine::log::ParseSeverity("warning"), Severity::Warning);
    EXPECT_EQ(engine::log::ParseSeverity("error"), Severity::Error);
    // An unknown name gives an empty optional, not a default severity.
    EXPECT_EQ(engine::log::ParseSeverity("verbose"), std::nullopt);
    EXPECT_EQ(engine::log::ParseSeverity(""), std::nullopt);
}

}  // namespace

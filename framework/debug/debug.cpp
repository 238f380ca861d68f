/*
 * Sends each report to the installed sink or, without one, to the platform log. The logging and
 * assertion calls meet in Emit, which reads one process-wide settings object: a failed assertion
 * goes to the handler first, then to the sink, and the log is written only when there is no sink
 * and development output is on. A scoped capture is itself a sink that puts the previous one back
 * when it ends, so nested captures must end in reverse order of creation.
 */
#include "framework/debug/debug.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Quorvix {

namespace {

struct DebugSettings {
#ifdef BR_DEV_LOGS
    bool developmentOutput = true;
#else
    bool developmentOutput = false;
#endif
    Debug::Sink sink;
    Debug::AssertHandler assertHandler;
    // Live captures that expect assertions; the handler stays quiet while there is one.
    int expectingCaptures = 0;
};

DebugSettings& Settings() {
    // Built on first use, so it exists even for a report made during static initialisation.
    static DebugSettings settings;
    return settings;
}

std::string DescribeContext(const engine::Object* context) {
    if (!context) return {};
    if (auto* go = dynamic_cast<const engine::GameObject*>(context)) return go->name();
    // A GameflowManager component on an object named "Game" is described as
    // "Game/GameflowManager".
    if (auto* c = dynamic_cast<const engine::Component*>(context))
        return c->gameObject().name() + "/" + c->GetType().Name();
    return context->GetType().Name();
}

engine::log::Severity PlatformSeverity(Debug::Severity severity) {
    switch (severity) {
        case Debug::Severity::Log:
            return engine::log::Severity::Info;
        case Debug::Severity::Warning:
            return engine::log::Severity::Warning;
        case Debug::Severity::Error:
        // Assertions share the error severity; the "Assertion failed" text added in Emit tells
        // them apart in the log.
        case Debug::Severity::Assert:
            return engine::log::Severity::Error;
    }
    return engine::log::Severity::Info;
}

}  // namespace

void Debug::SetDevelopmentOutput(bool enabled) {
    Settings().developmentOutput = enabled;
}
bool Debug::DevelopmentOutput() {
    return Settings().developmentOutput;
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(Settings().sink);
    Settings().sink = std::move(sink);
    return previous;
}

Debug::AssertHandler Debug::SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(Settings().assertHandler);
    Settings().assertHandler = std::move(handler);
    return previous;
}

void Debug::Emit(Severity severity, std::string message, const engine::Object* context) {
    auto& settings = Settings();
    // The handler gets a copy of the message because the sink or the log still needs it. If the
    // handler throws, neither of them sees this report.
    if (severity == Severity::Assert && settings.assertHandler && settings.expectingCaptures == 0)
        settings.assertHandler(Report{severity, message, DescribeContext(context)});
    if (settings.sink) {
        settings.sink(Report{severity, std::move(message), DescribeContext(context)});
        return;
    }
    if (!settings.developmentOutput) return;
    std::string line = logPrefix;
    if (severity == Severity::Assert) line += message.empty() ? "Assertion failed" : "Assertion failed: ";
    line += message;
    if (context) line += " (" + DescribeContext(context) + ")";
    engine::log::Write(PlatformSeverity(severity), line);
}

Debug::ScopedCapture::ScopedCapture(Assertions assertions) : assertions_(assertions) {
    // The sink holds this capture's address, which is why captures can't be copied.
    previous_ = SetSink([this](const Report& report) { reports_.push_back(report); });
    // A count rather than a flag, so that ending an inner expected capture leaves the handler
    // quiet for the outer one.
    if (assertions_ == Assertions::Expected) ++Settings().expectingCaptures;
}

Debug::ScopedCapture::~ScopedCapture() {
    if (assertions_ == Assertions::Expected) --Settings().expectingCaptures;
    SetSink(std::move(previous_));
}

std::vector<std::string> Debug::ScopedCapture::Messages(Severity severity) const {
    std::vector<std::string> out;
    for (const auto& r : reports_)
        if (r.severity == severity) out.push_back(r.message);
    return out;
}

}  // namespace Quorvix

/*
 * Sends each message to one process-wide sink, or to standard error when that sink is empty. The
 * four severity helpers all go through Write, which picks the route.
 */
#include "engine/core/log.h"
#include "engine/core/severity_label.h"

#include <cstdio>
#include <string>

namespace engine::log {

namespace {
// Built on first use, so logging also works during another file's static initialisation.
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

void Write(Severity severity, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(severity, message);
        return;
    }
    if (severity == Severity::Debug) return;
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s: %.*s\n", SeverityLabel(severity), static_cast<int>(message.size()),
                 message.data());
}

void Debug(std::string_view message) {
    Write(Severity::Debug, message);
}
void Info(std::string_view message) {
    Write(Severity::Info, message);
}
void Warning(std::string_view message) {
    Write(Severity::Warning, message);
}
void Error(std::string_view message) {
    Write(Severity::Error, message);
}

Sink SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

const char* SeverityLabel(Severity s) {
    switch (s) {
        case Severity::Debug:
            return "debug";
        case Severity::Info:
            return "info";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

}  // namespace engine::log

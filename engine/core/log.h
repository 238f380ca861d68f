// The platform log: messages that appear in every build, on standard error by default. Debug
// lines (traces for the game's developers) reach only a sink, such as the log file's: standard error
// by default leaves them out.
//
// Tests may replace the sink to capture what is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Severity { Debug, Info, Warning, Error };

using Sink = std::function<void(Severity, std::string_view message)>;

void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Severity severity, std::string_view message);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
Sink SetSink(Sink sink);

// Restores the previous sink when it goes out of scope.
class ScopedSink {
public:
    explicit ScopedSink(Sink sink) : previous_(SetSink(std::move(sink))) {}
    ~ScopedSink() { SetSink(std::move(previous_)); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink previous_;
};

}  // namespace engine::log

/*
 * Routes the log into a file while a FileLog lives: the constructor opens the file and installs a
 * sink that calls Write, and the destructor puts the former sink back. Write stamps each line for
 * the file and repeats it on standard error from the chosen severity up. Each object restores the
 * sink it found, so nested ones must end in reverse order of creation.
 */
#include "engine/core/log_file.h"

#include "engine/core/severity_label.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine::log {

std::optional<Severity> ParseSeverity(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "debug") return Severity::Debug;
    if (lower == "info") return Severity::Info;
    if (lower == "warning") return Severity::Warning;
    if (lower == "error") return Severity::Error;
    return std::nullopt;
}

FileLog::FileLog(const std::filesystem::path& file, Severity terminalFrom, std::string& error)
    : terminalFrom_(terminalFrom) {
    std::error_code ec;
    // An error here is not read from `ec`: if the folder is still missing, the open below fails
    // and fills `error`.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) error = "cannot write the log file '" + file.string() + "'";
    // Without a file the terminal still gets what it would have shown.
    previous_ = SetSink([this](Severity severity, std::string_view message) { Write(severity, message); });
}

FileLog::~FileLog() {
    // Unhook before closing, or a message logged in between would make Write use a closed file.
    SetSink(std::move(previous_));
    if (file_) std::fclose(file_);
}

void FileLog::Write(Severity severity, std::string_view message) {
    // A string_view need not end in a zero byte, so `%.*s` gets the length, which it takes as an
    // int.
    const int length = static_cast<int>(message.size());
    if (file_) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        std::tm local{};
        localtime_r(&seconds, &local);
        char stamp[32];
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
        std::fprintf(file_, "%s.%03d %s: %.*s\n", stamp, static_cast<int>(millis), SeverityLabel(severity),
                     length, message.data());
        std::fflush(file_);  // a crash must not take the last lines with it
    }
    if (severity >= terminalFrom_)
        std::fprintf(stderr, "%s: %.*s\n", SeverityLabel(severity), length, message.data());
}

}  // namespace engine::log

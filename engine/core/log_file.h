// Sends the platform log (engine/core/log.h) to a log file, every line with its time and severity,
// and to standard error only from a chosen severity up (warnings by default), so that the terminal
// stays quiet while the file keeps everything.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine::log {

// "debug", "info", "warning" or "error" (any case); none for anything else.
std::optional<Severity> ParseSeverity(std::string_view name);

class FileLog {
public:
    // Opens (and empties) `file`, creating its folder; `error` tells why when it cannot.
    // The log is routed here until this object is destroyed.
    FileLog(const std::filesystem::path& file, Severity terminalFrom, std::string& error);
    ~FileLog();
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    bool isOpen() const { return file_ != nullptr; }

private:
    void Write(Severity severity, std::string_view message);

    std::FILE* file_ = nullptr;
    Severity terminalFrom_;
    Sink previous_;
};

}  // namespace engine::log

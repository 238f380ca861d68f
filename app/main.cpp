// balance-runner: the game in a window, or headless for tests and tools.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/runs.h"
#include "app/verify_levels.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/prefs/data_folder.h"
#include "engine/setup/platform_versions.h"
#include "framework/debug/debug.h"

namespace {
// The platform log goes to its file; the terminal shows warnings and errors unless asked for more
// (--dev: everything, debug lines included).
std::unique_ptr<engine::log::FileLog> OpenLog(const app::Options& options) {
    using engine::log::Severity;
    Severity terminalFrom = options.dev ? Severity::Debug : Severity::Warning;
    if (auto level = engine::log::ParseSeverity(options.logLevel)) terminalFrom = *level;
    std::filesystem::path file = options.logFile;
    if (file.empty()) {
        std::filesystem::path folder = engine::DefaultStateFolder();
        if (folder.empty()) folder = std::filesystem::temp_directory_path() / "balance-runner";
        file = folder / "balance-runner.log";
    }
    std::string error;
    auto log = std::make_unique<engine::log::FileLog>(file, terminalFrom, error);
    if (!error.empty()) engine::log::Warning(error + "; the log goes to standard error only");
    engine::log::Info("balance-runner " BR_VERSION);
    engine::log::Info(engine::BulletVersion());
    return log;
}
}  // namespace

int main(int argc, char** argv) {
    app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    // No options means that help, the version or an error has already been printed; the exit code
    // tells which, 0 or 2.
    if (!parsed.options) return parsed.exitCode;
    const app::Options& options = *parsed.options;
    if (options.dev) Quorvix::Debug::SetDevelopmentOutput(true);
    // Held in a local until main returns, so that the log stays open for the whole run.
    auto log = OpenLog(options);
    // The order decides when several modes are given: a command word wins over --headless, and the
    // window is what remains.
    if (options.validate) return app::RunValidate(options);
    if (options.verifyLevels) return app::RunVerifyLevels(options);
    if (options.headless) return app::RunHeadless(options);
    return app::RunWindowed(options);
}

// balance-runner: the game in a window, or headless for tests and tools.
#include "app/options.h"
#include "app/runs.h"
#include "app/verify_levels.h"
#include "framework/debug/debug.h"

int main(int argc, char** argv) {
    app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const app::Options& options = *parsed.options;
    if (options.dev) Quorvix::Debug::SetDevelopmentOutput(true);
    if (options.validate) return app::RunValidate(options);
    if (options.verifyLevels) return app::RunVerifyLevels(options);
    if (options.headless) return app::RunHeadless(options);
    return app::RunWindowed(options);
}

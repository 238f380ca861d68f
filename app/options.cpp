/*
 * Binds each command line option to a field of one Options record, lets CLI11 parse argv into it,
 * and then fills in what the library does not store itself. Validators see an option's text before
 * it is converted, so a bad value is refused with a message of this program's own. Parsing ends in
 * a filled record, or in none and an exit code: the library's own for help and version, 2 for an
 * error.
 */
#include "app/options.h"
#include "app/scene_changes.h"

#include "engine/core/log_file.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {
// A whole number of at least `min`, with a message that names what was given (the library's own
// range check prints the largest double in full).
CLI::Validator WholeNumberFrom(long min, const std::string& what) {
    // A CLI11 validator answers with an empty string to accept the text and with a message to
    // refuse it.
    return CLI::Validator(
        [min, what](std::string& value) -> std::string {
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(value.c_str(), &end, 10);
            // strtol leaves `end` at the first character it did not use, so "12x" is refused at
            // the x. Empty text needs its own test: it would read as 0 with nothing left over and
            // pass where `min` is 0. ERANGE catches numbers too large for a long.
            if (value.empty() || *end != 0 || errno == ERANGE || n < min)
                return "expected a whole number of " + what + " (" + std::to_string(min) +
                       " or more), got '" + value + "'";
            return {};
        },
        "N");
}

// A number of seconds in [min, max]; refuses what is not a finite number (the library's range
// check lets "nan" through, as every comparison with it is false).
CLI::Validator SecondsBetween(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& value) -> std::string {
            char* end = nullptr;
            double v = std::strtod(value.c_str(), &end);
            // strtod also reads "inf" and "nan", hence the test for a finite number. With the
            // limits 0.0001 and 1, "0.5" passes and "2" is refused.
            if (value.empty() || *end != 0 || !std::isfinite(v) || v < min || v > max)
                return "expected seconds from " + CLI::detail::to_string(min) + " to " +
                       CLI::detail::to_string(max) + ", got '" + value + "'";
            return {};
        },
        "SECONDS");
}

// A seed: a whole number from 0 to 2^64 - 1 (the library would wrap a negative one around).
CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            char* end = nullptr;
            errno = 0;
            // Called only for `end` and errno; the library converts the text again for the field
            // itself.
            std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts "-1" and returns 2^64 - 1 without an error, so everything but
            // digits is refused first. ERANGE then catches 18446744073709551616 and above.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || *end != 0 ||
                errno == ERANGE)
                return "expected a whole number from 0 to 18446744073709551615, got '" + value + "'";
            return {};
        },
        "N");
}
}  // namespace

ParseOutcome ParseCommandLine(int argc, char** argv) {
    // A field whose option is not given keeps the default from Options. The parser holds
    // references to this record and to `screen`, so both must live until parsing is done.
    Options o;
    CLI::App cli{
        "balance-runner: a one-finger 3D balance runner.\n"
        "Without options it plays the game in a window; with --headless it runs without one."};
    cli.set_version_flag("--version", std::string("balance-runner ") + BR_VERSION);
    std::string screen;
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
    cli.add_option("--scene", o.scene, "Scene file to run instead of the game scene");
    cli.add_option("--input", o.input, "Scripted input (JSON) for a headless run");
    // A given count is at least 0, which leaves the default of -1 free to mean that none was
    // given.
    cli.add_option("--frames", o.frames, "Number of frames to run headless")
        ->check(WholeNumberFrom(0, "frames"));
    cli.add_option("--trace", o.trace, "Write the trace (JSON lines) to FILE, or - for standard output");
    // The option is kept so that its count can be asked after parsing.
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the shared random generator")->check(Seed());
    cli.add_option("--screen", screen, "Screen size WxH in pixels (default 540x960)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved preferences");
    cli.add_option("--levels", o.levels, "Folder of level templates to use");
    cli.add_option("--assets", o.assets, "The assets folder");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of frame --at-frame to FILE");
    cli.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default 1)")
        ->check(WholeNumberFrom(1, "frame"));
    cli.add_option("--frame-time", o.frameTime, "Seconds per headless frame (default 1/60)")
        ->check(SecondsBetween(1e-4, 1.0));
    cli.add_flag("--dev", o.dev, "Development diagnostics on standard error");
    cli.add_flag("--autoplay", o.autoplay, "The built-in bot plays, in the window or headless");
    cli.add_option("--record", o.record,
                   "Write the session's input to FILE as an input script (to replay with --input)");
    cli.add_option("--change-scene", o.sceneChanges,
                   "At frame FRAME change to SCENE (a name or build index) under the loading screen; "
                   "may be repeated")
        ->type_name("FRAME:SCENE")
        ->check([](const std::string& v) {
            // Run here only for its message: the field keeps the text, and PrepareWorld parses it
            // again into a change.
            std::string problem;
            return ParseSceneChange(v, problem) ? std::string() : problem;
        });
    cli.add_flag("--test-ads", o.testAds, "Register a development ad provider that draws test ads");
    cli.add_flag("--test-consent", o.testConsent,
                 "Register a development consent provider that asks in a dialog");
    cli.add_option("--log-level", o.logLevel,
                   "Least severity shown on standard error: debug, info, warning (default) or error")
        ->check([](const std::string& v) {
            return engine::log::ParseSeverity(v) ? std::string() : "expected debug, info, warning or error";
        });
    cli.add_option("--log-file", o.logFile,
                   "Log file (default: balance-runner.log in $XDG_STATE_HOME/balance-runner)");
    auto* validate = cli.add_subcommand("validate", "Check scene, template, level and asset files");
    // Required only once the validate command is used; other runs need no files.
    validate->add_option("files", o.validateFiles, "Files to check")->required();
    // Options such as --levels or --assets may also follow the command word.
    validate->fallthrough();
    auto* verify = cli.add_subcommand(
        "verify-levels", "Play every shipped level headless with the bot and with no input; report a table");
    // The least value is 1, so 0 in the record still means that no number was given.
    verify->add_option("--jobs", o.verifyJobs, "Levels played at once (default: one per usable processor)")
        ->check(WholeNumberFrom(1, "jobs"));
    verify->add_option("--level", o.verifyOnly, "Play only level N (1 for the first); may be repeated")
        ->check(WholeNumberFrom(1, "level"));
    verify->fallthrough();

    // The library reports help and version as exceptions too. They derive from ParseError, so they
    // must be caught before it, or asking for help would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit() prints the text that was asked for and returns the code for it.
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "balance-runner: error: %s (see --help)\n", e.what());
        return {std::nullopt, 2};
    }
    // Counted rather than compared with the default, so that an explicit --seed 12345 also counts
    // as given.
    o.seedGiven = seed->count() > 0;
    o.validate = validate->parsed();
    o.verifyLevels = verify->parsed();
    if (!screen.empty()) {
        int w = 0, h = 0;
        char extra = 0;
        // The %c is there to catch leftovers: "540x960" fills two values and passes, "540x960p"
        // fills three and "540" only one, so both are refused. Each side must be from 16 to 8192
        // pixels.
        if (std::sscanf(screen.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "balance-runner: error: --screen: expected WxH such as 540x960, got '%s'\n",
                         screen.c_str());
            return {std::nullopt, 2};
        }
        // Reached only with a valid size, so the record never holds half of a bad one.
        o.screenWidth = w;
        o.screenHeight = h;
        o.screenGiven = true;
    }
    return {o, 0};
}

}  // namespace app

// The command line of balance-runner, parsed into one record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;       // a scene file to run instead of the game's first scene
    std::string input;       // a scripted-input file (headless)
    std::string trace;       // where to write the trace ("-" for standard output)
    std::string screenshot;  // a PNG to write at `atFrame`
    std::string dataDir;     // where preferences are stored
    std::string levels;      // a folder of level templates to use instead of the shipped ones
    std::string assets;      // the assets folder, when not the default
    long frames = -1;        // frames to run headless; -1: until the script ends (or 600)
    long atFrame = 1;
    double frameTime = 1.0 / 60.0;
    unsigned long long seed = 12345;
    bool seedGiven = false;
    int screenWidth = 540;
    int screenHeight = 960;
    bool screenGiven = false;  // --screen was on the command line
    bool dev = false;
    bool autoplay = false;     // the built-in bot plays (window or headless)
    std::string record;        // window: write the session's input as an input script to FILE
    bool testAds = false;      // a development advertisement provider
    bool testConsent = false;  // a development consent provider
    std::string logLevel;  // the least severity shown on standard error ("" : warning, or info with --dev)
    std::string logFile;   // where the log goes; "" : balance-runner.log in the XDG state folder
    bool validate = false;
    std::vector<std::string> validateFiles;
    bool verifyLevels = false;
    int verifyJobs = 0;           // levels verify-levels plays at once; 0: one per usable processor
    std::vector<int> verifyOnly;  // the levels verify-levels plays (1 for the first); empty: all
    // FRAME:SCENE, each a change through the game instance at the start of that frame
    std::vector<std::string> sceneChanges;
};

struct ParseOutcome {
    std::optional<Options> options;  // empty when the program should exit with `exitCode`
    int exitCode = 0;
};

// Parses argv; prints help, version or one error line itself.
ParseOutcome ParseCommandLine(int argc, char** argv);

}  // namespace app

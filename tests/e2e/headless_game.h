// Plays the shipped game headless from a scripted input and reads back its trace: the helpers the
// end-to-end tests of the game share.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using nlohmann::json;

// Screen points (pixels, origin bottom left, 540 x 960) of the panels' buttons and of a press on
// the empty middle of the screen.
constexpr int kScreenWidth = 540;
constexpr int kScreenMiddleX = 270;
constexpr int kScreenMiddleY = 600;
constexpr int kWinNextX = 270, kWinNextY = 280;
constexpr int kLoseRetryX = 270, kLoseRetryY = 210;
// Frames to wait after a panel appears before pressing its button (its intro animation is over).
constexpr int kPanelSettleFrames = 45;
// Frames a run goes on after its last scripted event.
constexpr int kTailFrames = 90;
// Longest run any test needs: three levels at 7 units per second with room to spare.
constexpr int kMaxFrames = 12000;

struct GameRun {
    int exitCode = -1;
    std::vector<json> trace;
};

// Runs the shipped game scene headless (from its first frame, past the boot scene) with `events`
// as its input script, stopping `kTailFrames`
// after the last event (or at `frames` when given). `extraArguments` go on the command line as
// they are.
GameRun Play(const std::string& name, const json& events, int frames = -1,
             const std::string& extraArguments = "");

// The folder a run of `name` keeps its input, trace and saved data ("data") in, for the current test.
std::string RunFolder(const std::string& name);

// Command-line arguments that put shipped level `level` (1 for the first) in the first place, so a
// run of `name` starts on it: a levels folder of the run that shadows the first level's file.
std::string ShippedLevelFirst(const std::string& name, int level);

// A press and its release on the next frame.
json Press(int frame, int x, int y);
// A drag at the height of the screen's middle from `fromX` to `toX` in `moveFrames` even steps, a
// frame each, then held for a frame and released.
json Drag(int frame, int fromX, int toX, int moveFrames);
void Append(json& events, const json& more);

std::vector<std::string> StatesEntered(const GameRun& run);
std::vector<int> LevelsLoaded(const GameRun& run);
// The frame of the first line of `event` (with `state`, when given) at or after `from`.
std::optional<int> FirstFrame(const GameRun& run, const std::string& event, int from = 0,
                              const std::string& state = "");
std::optional<json> FirstLine(const GameRun& run, const std::string& event, int from);
// Every line of `event` between two frames (`to` excluded).
std::vector<json> Lines(const GameRun& run, const std::string& event, int from, int to);

// A player who puts a finger down as the runner steps on the rope and then, frame by frame, drags
// right while the runner leans right and keeps the finger still otherwise: the two moves the rope
// knows (a drag right takes `push` degrees off, a still finger adds them), chosen from the tilt
// the player sees, which the pull on entry makes predictable.
json DragAgainstTheTilt(const json& ropeEnter, int frames);

}  // namespace e2e

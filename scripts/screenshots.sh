#!/usr/bin/env bash
# Takes the reference screenshots of the shipped game: start, mid-run, rope, fall (the splash),
# win, lose, the boot logos, the loading screen (headless) and paused (in a window under Xvfb, driven with xdotool and captured with ImageMagick's import).
#
#   scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]      (defaults: screenshots/, build/)
#
# The runs are scripted and deterministic, so the same build gives the same pictures.
set -euo pipefail

out=${1:-screenshots}
build=${2:-build}
exe="$build/app/balance-runner"
# Straight into the game scene: the boot logos would come first otherwise.
scene="$(cd "$(dirname "$0")/.." && pwd)/assets/scenes/game.scene.json"
[[ -x "$exe" ]] || { echo "screenshots: no $exe; build first" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

headless() {  # headless INPUT FRAMES [extra arguments...]
    local input=$1 frames=$2
    shift 2
    "$exe" --headless --scene "$scene" --input "$input" --frames "$frames" --log-file "$work/log.txt" "$@"
}
frame_of() {  # frame_of TRACE EVENT [STATE] [AFTER]: the first frame of that line
    python3 - "$@" <<'PY'
import json, sys
trace, event = sys.argv[1], sys.argv[2]
state = sys.argv[3] if len(sys.argv) > 3 else ""
after = int(sys.argv[4]) if len(sys.argv) > 4 else 0
for line in open(trace):
    l = json.loads(line)
    if l["event"] == event and l["frame"] >= after and (not state or l.get("state") == state):
        print(l["frame"]); break
PY
}
events() {  # events FRAME:TYPE[:X:Y] ...: an input script
    python3 - "$@" <<'PY'
import json, sys
out = []
for spec in sys.argv[1:]:
    p = spec.split(":")
    e = {"frame": int(p[0]), "type": p[1]}
    if len(p) > 2: e.update(x=int(p[2]), y=int(p[3]))
    out.append(e)
print(json.dumps({"events": out}))
PY
}

# The first level played without steering, then the second (with its rope) the same way.
events 30:down:270:600 31:up > "$work/press.json"
headless "$work/press.json" 3000 --trace "$work/first.jsonl"
win=$(frame_of "$work/first.jsonl" state_enter RunnerWinGameState)
events 30:down:270:600 31:up $((win + 45)):down:270:280 $((win + 46)):up \
    $((win + 85)):down:270:600 $((win + 86)):up > "$work/two.json"
headless "$work/two.json" $((win + 4000)) --trace "$work/two.jsonl"
rope=$(frame_of "$work/two.jsonl" rope_enter "" "$win")
fall=$(frame_of "$work/two.jsonl" fall "" "$win")
lose=$(frame_of "$work/two.jsonl" state_enter RunnerLoseGameState "$win")

# After the start panel's intro (0.4 s) and before the press at frame 30.
headless "$work/press.json" 28 --screenshot "$out/start.png" --at-frame 28
headless "$work/press.json" 400 --screenshot "$out/mid-run.png" --at-frame 400
headless "$work/two.json" $((rope + 40)) --screenshot "$out/rope.png" --at-frame $((rope + 40))
headless "$work/two.json" $((fall + 10)) --screenshot "$out/fall.png" --at-frame $((fall + 10))
headless "$work/press.json" $((win + 40)) --screenshot "$out/win.png" --at-frame $((win + 40))
headless "$work/two.json" $((lose + 40)) --screenshot "$out/lose.png" --at-frame $((lose + 40))
# The boot logos at full colour (from the boot scene, as a player starts), and the loading screen
# over a later scene change once it is opaque (0.35 s after the change at frame 200).
"$exe" --headless --log-file "$work/log.txt" --screenshot "$out/boot.png" --at-frame 60
"$exe" --headless --log-file "$work/log.txt" --change-scene 200:game --screenshot "$out/loading.png" --at-frame 222
# A landscape window: the panels keep their portrait places, clear of the runner.
headless "$work/press.json" 28 --screen 960x540 --screenshot "$out/landscape-start.png" --at-frame 28
headless "$work/press.json" $((win + 40)) --screen 960x540 --screenshot "$out/landscape-win.png" --at-frame $((win + 40))

# Paused: a window on a private X display, a click to start, Escape, a capture.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display "$exe" --scene "$scene" --data-dir "$work/data" --log-file "$work/window.log" &
    game=$!
    sleep 1.5
    window=$(DISPLAY=$display xdotool search --name balance-runner | head -1)
    DISPLAY=$display xdotool mousemove --window "$window" 270 400 click 1
    sleep 1.5
    DISPLAY=$display xdotool key --window "$window" Escape
    sleep 0.5
    DISPLAY=$display import -window "$window" "$out/paused.png"
    kill -TERM "$game"
    wait "$game" || true
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
else
    echo "screenshots: Xvfb, xdotool or ImageMagick missing: no paused.png" >&2
fi
echo "screenshots in $out: $(cd "$out" && ls *.png | tr '\n' ' ')"

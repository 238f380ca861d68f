#!/usr/bin/env python3
"""Writes the stress level that bench/stress_level_bench.cpp plays.

From a seed: about 450 units of track in three curving splines, 300 pickups and 20 construction
plots in challenge rows, 40 loose blocks standing across the track in rows of four, as tall as
the runner's buckets, where its body and buckets knock them over, and 500 decorations beside the track (half of them bob and spin, half
only spin). The runner of the benchmark steers on a sine, so it meets rows and blocks on both
sides of the line.

The committed file is bench/stress/stress_level.template.json, made with the default seed:

    bench/stress/make_stress_level.py                 # rewrites it (seed 16)
    bench/stress/make_stress_level.py --seed 7 --out /tmp/stress.template.json
    bench/stress/make_stress_level.py --check         # fails when the committed file differs

It is a first level (levelIndex 0): play it through a levels folder that shadows the first
level's file (see docs/testing.md).
"""
import argparse
import json
import math
import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "scripts"))
from make_levels import TRACK_WIDTH, challenge, ribbon  # noqa: E402

DEFAULT_SEED = 16
DEFAULT_OUT = HERE / "stress_level.template.json"

SPLINES = 3
SPLINE_LENGTH = 150.0
POINT_SPACING = 5.0
PICKUP_ROWS = 30  # of 10 pickups: 300
PICKUPS_PER_ROW = 10
PLOT_ROWS = 10  # of 2 plots: 20
PLOTS_PER_ROW = 2
BLOCK_GROUPS = 10  # of 4 blocks: 40
BLOCK_OFFSETS = (-1.5, -0.5, 0.5, 1.5)  # a row of blocks 0.9 wide across the runner's reach
DECORATIONS = 500
DECORATION_MATERIALS = ("pickup_base", "block", "plot", "yellow", "blue", "purple", "red")


def r2(v):
    return round(v, 2)


class Curve:
    """The track's centre line: x as a function of z, two sines of the seed's phases that start
    at x = 0 and ease in over the first 20 units."""

    def __init__(self, rng):
        self.a1, self.w1 = rng.uniform(2.5, 3.5), rng.uniform(170, 220)
        self.a2, self.w2 = rng.uniform(0.8, 1.4), rng.uniform(60, 90)
        self.p1, self.p2 = rng.uniform(0, 2 * math.pi), rng.uniform(0, 2 * math.pi)

    def x_at(self, z):
        raw = (self.a1 * (math.sin(2 * math.pi * z / self.w1 + self.p1) - math.sin(self.p1)) +
               self.a2 * (math.sin(2 * math.pi * z / self.w2 + self.p2) - math.sin(self.p2)))
        ease = min(1.0, z / 20.0)
        return raw * ease * ease * (3 - 2 * ease)

    def points(self, z0, z1):
        n = max(2, math.ceil((z1 - z0) / POINT_SPACING))
        return [[r2(self.x_at(z0 + (z1 - z0) * i / n)), 0, r2(z0 + (z1 - z0) * i / n)] for i in range(n + 1)]


def track(curve):
    children, splines = [], []
    for i in range(SPLINES):
        sid = f"track{i + 1}"
        splines.append(f"#{sid}")
        path = curve.points(i * SPLINE_LENGTH, (i + 1) * SPLINE_LENGTH)
        children.append({"name": f"Track{i + 1}", "components": [
            {"type": "SplinePath", "id": sid, "points": path},
            ribbon(f"#{sid}", TRACK_WIDTH, 0.03, "track")],
            "children": [{"name": "Edges", "components": [
                ribbon(f"#{sid}", TRACK_WIDTH + 0.8, 0.015, "track_edge")]}]})
    return children, splines


def rows(rng, curve, start, end):
    """Pickup and plot rows spread evenly from `start` to `end`, lanes and colours by the seed."""
    kinds = ["paint"] * PICKUP_ROWS + ["plot"] * PLOT_ROWS
    rng.shuffle(kinds)
    step = (end - start) / len(kinds)
    out = []
    for n, kind in enumerate(kinds):
        z = r2(start + n * step)
        lane = rng.choice(("Left", "Middle", "Right"))
        color = rng.choice(("Yellow", "Blue"))
        count = PICKUPS_PER_ROW if kind == "paint" else PLOTS_PER_ROW
        out.append(challenge(f"Row{n + 1}", [r2(curve.x_at(z)), 0, z], [(kind, count, lane, color)]))
    return out


def blocks(rng, curve, start, end):
    """Groups of loose blocks across the track, each between two rows."""
    out = []
    step = (end - start) / BLOCK_GROUPS
    for g in range(BLOCK_GROUPS):
        z = start + (g + 0.5) * step + rng.uniform(-2, 2)
        for b, dx in enumerate(BLOCK_OFFSETS):
            out.append({"name": f"Block{g * len(BLOCK_OFFSETS) + b + 1}", "layer": 10,
                        "transform": {"position": [r2(curve.x_at(z) + dx), 0.5, r2(z)], "scale": [0.9, 1, 0.5]},
                        "components": [
                            {"type": "RigidBody", "mass": 0.08},
                            {"type": "BoxCollider", "size": [1, 1, 1]},
                            {"type": "MeshRenderer", "mesh": "cube",
                             "materials": [f"data/materials/{rng.choice(('block', 'white'))}.material.json"]}]})
    return out


def decorations(rng, curve, length):
    """Shapes beside the track: the even ones bob and spin, the odd ones only spin."""
    out = []
    for n in range(DECORATIONS):
        z = rng.uniform(2, length - 2)
        side = rng.choice((-1, 1))
        x = curve.x_at(z) + side * rng.uniform(3.8, 10)
        size = r2(rng.uniform(0.3, 0.8))
        bobs = n % 2 == 0
        out.append({"name": f"Decoration{n + 1}",
                    "transform": {"position": [r2(x), r2(rng.uniform(0.4, 2.2)), r2(z)],
                                  "rotation": [0, r2(rng.uniform(0, 360)), 0], "scale": [size, size, size]},
                    "components": [
                        {"type": "MeshRenderer", "mesh": rng.choice(("cube", "sphere", "cylinder")),
                         "materials": [f"data/materials/{rng.choice(DECORATION_MATERIALS)}.material.json"]},
                        {"type": "FloatingAnimation", "startOnAwake": bobs,
                         "yOffset": r2(rng.uniform(0.2, 0.8)), "duration": r2(rng.uniform(0.6, 1.6)),
                         "yRotationSpeed": r2(side * rng.uniform(30, 180))}]})
    return out


def build(seed):
    rng = random.Random(seed)
    curve = Curve(rng)
    length = SPLINES * SPLINE_LENGTH
    children, splines = track(curve)
    children += rows(rng, curve, 15, length - 25)
    children += blocks(rng, curve, 15, length - 25)
    children += decorations(rng, curve, length)
    children.append({"template": "templates/finish.template.json", "name": "Finish",
                     "transform": {"position": [r2(curve.x_at(length)), 0, length - 0.5]}})
    root = {"name": "StressLevel", "id": "root", "components": [
        {"type": "RunnerLevel", "levelIndex": 0, "trackSplines": splines},
        {"type": "LevelProgression"},
        {"type": "LevelRanking", "rankingValues": [300, 600, 900]},
        {"type": "ColorBucketPickableConfig", "colorBucketPickablePrefab": "templates/pickup.template.json"},
        {"type": "ConstructionPlotConfig", "constructionPlotPrefab": "templates/construction_plot.template.json"},
    ], "children": children}
    return {"root": root}


def text(seed):
    return json.dumps(build(seed), indent=1) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the benchmark's stress level from a seed.")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true",
                        help="compare with the file at --out instead of writing it")
    args = parser.parse_args(argv)
    wanted = text(args.seed)
    if args.check:
        if not args.out.exists() or args.out.read_text() != wanted:
            print(f"{args.out} is not what seed {args.seed} makes: run {Path(__file__).name}", file=sys.stderr)
            return 1
        return 0
    args.out.write_text(wanted)
    print(f"{args.out}: seed {args.seed}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

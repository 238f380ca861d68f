#!/usr/bin/env python3
"""Writes generated level templates into assets/levels/.

A level is a list of segments along the run. Each segment is a stretch of
track that drifts sideways by `drift` units over its `length` (a gentle
curve), or a rope over water. Elements (paint, plots, gates, walls,
launchers) are placed by their distance from the start; the script works out
where the track is at that distance, so they follow the curves. Before each
rope the level's weight check is added.

Usage: scripts/make_levels.py [FIRST LAST]   (default: every level below)
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "levels"
TRACK_WIDTH = 5
SIDE = 1.5  # lateral offset of the Left/Right lanes


def smooth(t):
    return t * t * (3 - 2 * t)


class Track:
    """The run's centre line as pieces: (z0, z1, x0, x1, kind)."""

    def __init__(self, segments):
        self.pieces = []
        z, x = 0.0, 0.0
        for seg in segments:
            length = seg["length"]
            drift = seg.get("drift", 0.0) if seg["kind"] == "track" else 0.0
            self.pieces.append((z, z + length, x, x + drift, seg["kind"]))
            z += length
            x += drift
        self.length = z

    def x_at(self, z):
        for z0, z1, x0, x1, _ in self.pieces:
            if z0 <= z <= z1:
                return x0 + (x1 - x0) * smooth((z - z0) / (z1 - z0))
        return self.pieces[-1][3]

    def points(self, piece):
        z0, z1, _, _, kind = piece
        n = 2 if kind == "rope" else max(2, math.ceil((z1 - z0) / 20))
        return [[round(self.x_at(z0 + (z1 - z0) * i / n), 2), 0, round(z0 + (z1 - z0) * i / n, 2)]
                for i in range(n + 1)]


def ribbon(path, width, offset, material):
    return {"type": "TrackRibbon", "path": path, "width": width, "heightOffset": offset,
            "materials": [f"data/materials/{material}.material.json"]}


def lane_x(lane):
    return {"Left": -SIDE, "Middle": 0.0, "Right": SIDE}[lane]


def challenge(name, pos, spawns):
    elements = []
    for kind, count, lane, color in spawns:
        elements.append({"elementToSpawn": {"paint": "Pickable", "plot": "ConstructionPlot"}[kind],
                         "nElementToSpawn": count, "elementPosition": lane, "elementColor": color})
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "Challenge", "pickableGenerator": "#root",
                            "constructionPlotGenerator": "#root",
                            "elementsDistanceFromCenter": SIDE, "elementsToSpawn": elements}]}


def build(number, level):
    track = Track(level["segments"])
    children, splines = [], []
    for i, piece in enumerate(track.pieces):
        sid = f"track{i + 1}"
        splines.append(f"#{sid}")
        comps = [{"type": "SplinePath", "id": sid, "points": track.points(piece)}]
        child = {"name": f"Track{i + 1}", "components": comps}
        if piece[4] == "track":
            comps.append(ribbon(f"#{sid}", TRACK_WIDTH, 0.03, "track"))
            child["children"] = [{"name": "Edges", "components": [
                ribbon(f"#{sid}", TRACK_WIDTH + 0.8, 0.015, "track_edge")]}]
        children.append(child)
        if piece[4] == "rope":
            z0, z1, x, _, _ = piece
            span = z1 - z0
            children.append({"name": f"Water{i + 1}",
                             "transform": {"position": [x, -0.03, (z0 + z1) / 2],
                                           "scale": [0.9, 1, round(span / 18.3, 2)]},
                             "components": [{"type": "MeshRenderer", "mesh": "plane",
                                             "materials": ["data/materials/water.material.json"]}]})
            children.append({"template": "templates/rope.template.json", "name": f"Rope{i + 1}",
                             "transform": {"position": [x, 0, z0 + 0.4]},
                             "overrides": {"RopeCreator": {"nRopeToSpawn": round(span)}}})
    items = list(level["items"])
    for z0, _, _, _, kind in track.pieces:
        if kind == "rope":
            items += level["check"](z0)
    items.sort(key=lambda item: item[1])
    for n, item in enumerate(items):
        kind, z = item[0], float(item[1])
        x = track.x_at(z)
        name = f"{kind.capitalize()}{n + 1}"
        if kind == "challenge":
            children.append(challenge(name, [round(x, 2), 0, z], item[2]))
        elif kind == "gate":
            lane, color = item[2], item[3]
            children.append({"template": f"templates/gate_{color}.template.json", "name": name,
                             "transform": {"position": [round(x + lane_x(lane), 2), 0, z]}})
        elif kind == "launcher":
            children.append({"template": "templates/particles_launcher.template.json", "name": name,
                             "transform": {"position": [round(x, 2), 0, z]}})
        elif kind == "wall":
            children.append({"template": "templates/shape_obstacle.template.json", "name": name,
                             "transform": {"position": [round(x, 2), 0, z]},
                             "overrides": {"ShapeObstacle": {"leftScore": item[2], "rightScore": item[3]}}})
        else:
            raise ValueError(f"level {number}: unknown element {kind}")
    end = track.length
    children.append({"template": "templates/finish.template.json", "name": "Finish",
                     "transform": {"position": [round(track.x_at(end), 2), 0, end - 0.5]}})
    root = {"name": f"Level{number}", "id": "root", "components": [
        {"type": "RunnerLevel", "levelIndex": number - 1, "trackSplines": splines},
        {"type": "LevelProgression"},
        {"type": "LevelRanking", "rankingValues": level["ranking"]},
        {"type": "ColorBucketPickableConfig", "colorBucketPickablePrefab": "templates/pickup.template.json"},
        {"type": "ConstructionPlotConfig", "constructionPlotPrefab": "templates/construction_plot.template.json"},
    ], "children": children}
    return {"root": root}


def thresholds(bot_score):
    """Star thresholds from the autoplay bot's score (verify-levels): the first star for a
    careful run, the third only for a near-perfect one."""
    return [5 * round(bot_score * share / 5) for share in (0.45, 0.70, 0.95)]


def T(length, drift=0.0):
    return {"kind": "track", "length": length, "drift": drift}


def R(length=26):
    return {"kind": "rope", "length": length}


def paint_check(rope_z):
    """The first weight check, paint alone: a long yellow row in the middle, where a runner who
    keeps straight takes it, then a blue row on the left that only a runner steering there takes.
    Running straight enters the rope twelve heavier on the right."""
    return [("challenge", rope_z - 46, [("paint", 12, "Middle", "Yellow")]),
            ("challenge", rope_z - 24, [("paint", 8, "Left", "Blue")])]


def gate_check(rope_z):
    """A blue gate in the middle, which only a runner steering its right bucket through it
    meets, then a blue row in the middle: with two blue buckets the row weighs on both."""
    return [("gate", rope_z - 52, "Middle", "blue"),
            ("challenge", rope_z - 34, [("paint", 8, "Middle", "Blue")])]


def plot_check(rope_z):
    """Heavy blue paint in the middle, then plots on the right: a runner who steers over them
    empties both buckets before the rope; one who runs straight misses them."""
    return [("challenge", rope_z - 50, [("paint", 10, "Middle", "Blue")]),
            ("challenge", rope_z - 28, [("plot", 2, "Right", "Yellow")])]


def weight_check(rope_z):
    """The full run-up to a rope: paint on both sides, plots, a wall, a red gate on the right
    and red paint in the middle, so a runner who ignored the balance enters the rope lopsided."""
    return [("challenge", rope_z - 80, [("paint", 6, "Left", "Yellow"), ("paint", 6, "Right", "Blue")]),
            ("challenge", rope_z - 52, [("plot", 3, "Left", "Yellow")]),
            ("wall", rope_z - 40, 30, 20),
            ("gate", rope_z - 28, "Right", "red"),
            ("challenge", rope_z - 16, [("paint", 6, "Middle", "Red"), ("paint", 4, "Left", "Yellow")])]


# Each of the first levels brings one new element, with the ones before it: paint (1), a rope
# over water (2: the only way to lose, so every later level has one), gates (3), plots (4),
# walls (5), challenges that put paint and plots side by side so the player must choose (6), and
# launchers along the track (7). Levels 8 to 10 combine them, closer together, with more gates and longer ropes.
LEVELS = {
    1: {"segments": [T(150, 4), T(160, -3)],
        "ranking": thresholds(440),
        "items": [("challenge", 20, [("paint", 6, "Middle", "Yellow")]),
                  ("challenge", 60, [("paint", 6, "Left", "Blue")]),
                  ("challenge", 110, [("paint", 8, "Middle", "Blue")]),
                  ("challenge", 160, [("paint", 8, "Right", "Yellow")]),
                  ("challenge", 215, [("paint", 8, "Middle", "Yellow")]),
                  ("challenge", 260, [("paint", 8, "Left", "Blue")])]},
    2: {"segments": [T(130, -4), T(120, 3), R(24), T(50)],
        "ranking": thresholds(470),
        "check": paint_check,
        "items": [("challenge", 20, [("paint", 6, "Left", "Blue"), ("paint", 6, "Right", "Yellow")]),
                  ("challenge", 70, [("paint", 8, "Middle", "Blue")]),
                  ("challenge", 120, [("paint", 8, "Middle", "Yellow")]),
                  ("challenge", 170, [("paint", 6, "Left", "Blue"), ("paint", 6, "Right", "Yellow")])]},
    3: {"segments": [T(140, 4), T(120, -4), R(26), T(50)],
        "ranking": thresholds(340),
        "check": gate_check,
        "items": [("challenge", 20, [("paint", 6, "Middle", "Blue")]),
                  ("challenge", 45, [("paint", 6, "Right", "Yellow")]),
                  ("gate", 75, "Right", "blue"),
                  ("challenge", 95, [("paint", 8, "Middle", "Blue")]),
                  ("gate", 130, "Right", "yellow"),
                  ("challenge", 150, [("paint", 6, "Left", "Blue"), ("paint", 6, "Right", "Yellow")])]},
    4: {"segments": [T(150, -5), T(130, 4), R(26), T(60)],
        "ranking": thresholds(290),
        "check": plot_check,
        "items": [("challenge", 20, [("paint", 8, "Middle", "Blue"), ("paint", 8, "Right", "Yellow")]),
                  ("challenge", 60, [("plot", 3, "Middle", "Blue")]),
                  ("gate", 95, "Left", "yellow"),
                  ("challenge", 115, [("paint", 8, "Middle", "Yellow")]),
                  ("challenge", 150, [("plot", 3, "Left", "Yellow")]),
                  ("gate", 185, "Left", "blue")]},
    5: {"segments": [T(150, 5), T(140, -4), R(28), T(60)],
        "ranking": thresholds(385),
        "check": weight_check,
        "items": [("challenge", 20, [("paint", 8, "Left", "Blue"), ("paint", 8, "Right", "Yellow")]),
                  ("wall", 55, 10, 20),
                  ("challenge", 80, [("paint", 8, "Middle", "Yellow")]),
                  ("wall", 110, 30, 15),
                  ("gate", 140, "Right", "blue"),
                  ("challenge", 160, [("plot", 3, "Middle", "Blue")]),
                  ("wall", 190, 25, 40)]},
    6: {"segments": [T(160, -5), T(150, 5), R(30), T(80)],
        "ranking": thresholds(685),
        "check": weight_check,
        "items": [("challenge", 20, [("paint", 8, "Left", "Blue"), ("plot", 4, "Right", "Yellow")]),
                  ("challenge", 55, [("paint", 8, "Middle", "Yellow"), ("paint", 8, "Right", "Purple")]),
                  ("gate", 85, "Left", "purple"),
                  ("challenge", 105, [("plot", 3, "Middle", "Blue"), ("paint", 8, "Right", "Purple")]),
                  ("wall", 135, 20, 30),
                  ("gate", 160, "Left", "blue"),
                  ("challenge", 180, [("paint", 6, "Left", "Blue"), ("paint", 6, "Middle", "Yellow"),
                                      ("plot", 3, "Right", "Blue")]),
                  ("wall", 215, 35, 15),
                  ("challenge", 345, [("paint", 8, "Left", "Blue"), ("paint", 8, "Right", "Yellow")]),
                  ("wall", 370, 30, 40)]},
    7: {"segments": [T(150, 5), T(160, -5), R(32), T(90)],
        "ranking": thresholds(550),
        "check": weight_check,
        "items": [("launcher", 8),
                  ("challenge", 20, [("paint", 8, "Middle", "Blue"), ("paint", 8, "Right", "Yellow")]),
                  ("gate", 50, "Left", "yellow"), ("gate", 50, "Right", "blue"),
                  ("challenge", 70, [("paint", 8, "Left", "Blue"), ("plot", 3, "Right", "Yellow")]),
                  ("launcher", 100),
                  ("wall", 120, 25, 35),
                  ("gate", 150, "Left", "blue"), ("gate", 150, "Right", "yellow"),
                  ("challenge", 175, [("paint", 8, "Middle", "Yellow"), ("plot", 3, "Left", "Blue")]),
                  ("launcher", 215),
                  ("launcher", 345),
                  ("challenge", 360, [("paint", 6, "Left", "Blue"), ("paint", 6, "Right", "Yellow")]),
                  ("wall", 390, 40, 30),
                  ("launcher", 415)]},
    8: {"segments": [T(140, -5), R(28), T(140, 5), T(40), R(32), T(70)],
        "ranking": thresholds(625),
        "check": weight_check,
        "items": [("launcher", 8),
                  ("challenge", 15, [("paint", 8, "Left", "Red"), ("paint", 8, "Middle", "Yellow")]),
                  ("gate", 40, "Right", "red"),
                  ("challenge", 170, [("paint", 8, "Right", "Blue"), ("plot", 3, "Middle", "Yellow")]),
                  ("launcher", 172),
                  ("gate", 200, "Left", "purple"), ("gate", 200, "Right", "yellow"),
                  ("wall", 215, 30, 45),
                  ("launcher", 400),
                  ("challenge", 410, [("paint", 8, "Left", "Purple"), ("paint", 8, "Right", "Yellow")]),
                  ("wall", 440, 35, 50)]},
    9: {"segments": [T(150, 5), R(32), T(150, -5), T(30), R(34), T(90, 3)],
        "ranking": thresholds(825),
        "check": weight_check,
        "items": [("launcher", 8),
                  ("challenge", 15, [("paint", 8, "Middle", "Yellow"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 40, "Left", "yellow"), ("gate", 40, "Right", "purple"),
                  ("challenge", 60, [("paint", 6, "Left", "Purple"), ("plot", 3, "Middle", "Yellow")]),
                  ("launcher", 184),
                  ("challenge", 195, [("paint", 8, "Left", "Red"), ("paint", 8, "Middle", "Blue")]),
                  ("gate", 220, "Left", "blue"), ("gate", 220, "Right", "red"),
                  ("wall", 235, 40, 25),
                  ("launcher", 400),
                  ("challenge", 410, [("paint", 8, "Left", "Purple"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 435, "Left", "blue"), ("gate", 435, "Right", "purple"),
                  ("challenge", 455, [("plot", 3, "Left", "Blue"), ("paint", 8, "Right", "Purple")]),
                  ("wall", 475, 30, 45)]},
    10: {"segments": [T(150, -5), R(34), T(150, 5), T(30), R(36), T(100, -3)],
         "ranking": thresholds(840),
         "check": weight_check,
         "items": [("launcher", 8),
                   ("challenge", 15, [("paint", 8, "Left", "Red"), ("paint", 8, "Right", "Yellow")]),
                   ("gate", 40, "Left", "yellow"), ("gate", 40, "Right", "red"),
                   ("challenge", 60, [("paint", 8, "Middle", "Purple"), ("plot", 3, "Left", "Yellow")]),
                   ("launcher", 186),
                   ("challenge", 195, [("paint", 8, "Middle", "Blue"), ("paint", 8, "Right", "Purple")]),
                   ("gate", 215, "Left", "purple"), ("gate", 215, "Right", "blue"),
                   ("wall", 230, 45, 30),
                   ("launcher", 406),
                   ("challenge", 415, [("paint", 8, "Left", "Blue"), ("paint", 8, "Right", "Purple")]),
                   ("gate", 440, "Left", "blue"),
                   ("wall", 460, 35, 50),
                   ("challenge", 480, [("plot", 3, "Middle", "Blue"), ("paint", 8, "Right", "Yellow")]),
                   ("wall", 500, 40, 60)]},
}


def main(argv):
    chosen = sorted(LEVELS)
    if len(argv) == 3:
        chosen = [n for n in chosen if int(argv[1]) <= n <= int(argv[2])]
    for number in chosen:
        path = OUT / f"level_{number}.template.json"
        path.write_text(json.dumps(build(number, LEVELS[number]), indent=1) + "\n")
        print(f"{path.relative_to(ROOT)}: {Track(LEVELS[number]['segments']).length:.0f} units")


if __name__ == "__main__":
    main(sys.argv)

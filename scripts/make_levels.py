#!/usr/bin/env python3
"""Writes generated level templates into assets/levels/.

A level is a list of segments along the run. Each segment is a stretch of
track that drifts sideways by `drift` units over its `length` (a gentle
curve), or a rope over water. Elements (paint, plots, gates, walls) are
placed by their distance from the start; the script works out where the
track is at that distance, so they follow the curves.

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
            items += weight_check(z0)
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


def weight_check(rope_z):
    """The run-up to a rope: paint on both sides, plots, a wall, a red gate on the right and
    red paint in the middle, so a runner who ignored the balance enters the rope lopsided."""
    return [("challenge", rope_z - 80, [("paint", 6, "Left", "Yellow"), ("paint", 6, "Right", "Blue")]),
            ("challenge", rope_z - 52, [("plot", 3, "Left", "Yellow")]),
            ("wall", rope_z - 40, 30, 20),
            ("gate", rope_z - 28, "Right", "red"),
            ("challenge", rope_z - 16, [("paint", 6, "Middle", "Red"), ("paint", 4, "Left", "Yellow")])]


# Levels 4 and on; levels 1 to 3 are kept as they were drawn by hand.
LEVELS = {
    4: {"segments": [T(120, 4), T(110, -6), T(70, 2), R(), T(40)],
        "ranking": thresholds(420),
        "items": [("challenge", 15, [("paint", 8, "Middle", "Yellow")]),
                  ("challenge", 40, [("plot", 3, "Right", "Yellow")]),
                  ("gate", 70, "Left", "blue"),
                  ("challenge", 95, [("paint", 8, "Middle", "Blue")]),
                  ("wall", 130, 20, 30),
                  ("challenge", 160, [("paint", 6, "Left", "Yellow"), ("paint", 6, "Right", "Blue")]),
                  ("challenge", 200, [("plot", 3, "Left", "Blue")]),
                  ]},
    5: {"segments": [T(100, -5), T(100, 5), R(), T(120, 3), T(60)],
        "ranking": thresholds(445),
        "items": [("challenge", 15, [("paint", 8, "Left", "Red"), ("paint", 8, "Right", "Yellow")]),
                  ("gate", 50, "Right", "red"),
                  ("challenge", 70, [("plot", 3, "Middle", "Red")]),
                  ("wall", 110, 25, 15),
                  ("challenge", 240, [("paint", 6, "Left", "Yellow"), ("plot", 3, "Right", "Yellow")]),
                  ("gate", 275, "Left", "purple"),
                  ("wall", 310, 20, 35),
                  ("challenge", 340, [("paint", 8, "Middle", "Yellow")])]},
    6: {"segments": [T(110, 6), T(90, -3), R(), T(110, -4), T(60, 2), T(30)],
        "ranking": thresholds(405),
        "items": [("challenge", 15, [("paint", 8, "Middle", "Purple")]),
                  ("gate", 45, "Left", "yellow"), ("gate", 45, "Right", "blue"),
                  ("challenge", 70, [("plot", 3, "Left", "Yellow"), ("plot", 3, "Right", "Blue")]),
                  ("wall", 110, 30, 20),
                  ("challenge", 240, [("paint", 8, "Middle", "Blue")]),
                  ("wall", 270, 15, 30),
                  ("gate", 300, "Right", "red"),
                  ("challenge", 330, [("plot", 3, "Middle", "Red")]),
                  ("wall", 370, 35, 25)]},
    7: {"segments": [T(130, -5), R(30), T(130, 5), R(30), T(60)],
        "ranking": thresholds(545),
        "items": [("challenge", 15, [("paint", 8, "Middle", "Yellow"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 40, "Left", "purple"),
                  ("challenge", 200, [("paint", 8, "Left", "Purple")]),
                  ("wall", 215, 25, 35)]},
    8: {"segments": [T(120, 6), T(100, -4), R(32), T(150, -3), T(50)],
        "ranking": thresholds(385),
        "items": [("challenge", 15, [("paint", 8, "Left", "Red"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 45, "Left", "blue"), ("gate", 45, "Right", "red"),
                  ("wall", 70, 35, 20),
                  ("challenge", 95, [("plot", 3, "Middle", "Blue")]),
                  ("challenge", 270, [("paint", 8, "Middle", "Yellow")]),
                  ("gate", 300, "Left", "yellow"), ("gate", 300, "Right", "purple"),
                  ("challenge", 330, [("paint", 6, "Left", "Yellow"), ("paint", 6, "Right", "Purple")]),
                  ("wall", 370, 20, 40)]},
    9: {"segments": [T(130, -6), R(34), T(130, 4), R(34), T(110, 2)],
        "ranking": thresholds(665),
        "items": [("challenge", 15, [("paint", 8, "Middle", "Yellow"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 40, "Right", "yellow"),
                  ("challenge", 185, [("paint", 8, "Right", "Red")]),
                  ("wall", 200, 40, 25),
                  ("challenge", 345, [("paint", 8, "Left", "Purple"), ("paint", 8, "Right", "Blue")]),
                  ("gate", 370, "Left", "blue"), ("gate", 370, "Right", "purple"),
                  ("challenge", 395, [("plot", 3, "Left", "Blue"), ("plot", 3, "Right", "Purple")]),
                  ("wall", 420, 30, 45)]},
    10: {"segments": [T(140, 5), R(36), T(140, -6), R(36), T(140, 3), T(40)],
         "ranking": thresholds(735),
         "items": [("challenge", 15, [("paint", 8, "Left", "Red"), ("paint", 8, "Right", "Yellow")]),
                   ("gate", 40, "Left", "yellow"), ("gate", 40, "Right", "red"),
                   ("challenge", 185, [("paint", 8, "Middle", "Purple")]),
                   ("gate", 200, "Right", "purple"),
                   ("wall", 215, 45, 30),
                   ("challenge", 365, [("paint", 8, "Left", "Blue"), ("paint", 8, "Right", "Purple")]),
                   ("gate", 390, "Left", "blue"),
                   ("wall", 420, 35, 50),
                   ("challenge", 450, [("plot", 3, "Middle", "Blue")]),
                   ("wall", 480, 40, 60)]},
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

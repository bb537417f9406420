#!/usr/bin/env python3
"""Writes assets/battle/FishBezierConfig.json: one fish path for every target offset of
-8..8 columns x -10..10 rows except the start cell itself.

A path leaves its cell with a short hop up and away from the target's side, then swings in
to land from above. The inner control points are world units relative to the start cell's
centre, at the board's tile width.

    scripts/make_fish_paths.py [OUT]
"""
import json
import os
import sys

TILE = 0.71  # Base_TileWidth of assets/engine/MatchThreeConfig.yaml


def path(dx, dy):
    tx, ty = dx * TILE, dy * TILE
    side = -1.0 if dx > 0 else 1.0 if dx < 0 else (1.0 if dy >= 0 else -1.0)
    lift = 1.6 * TILE + 0.08 * abs(ty)
    p1 = (0.15 * tx + side * 0.9 * TILE, lift)
    p2 = (0.85 * tx - side * 0.4 * TILE, ty + 1.4 * TILE)
    return p1, p2


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "assets", "battle", "FishBezierConfig.json")
    records = []
    for dx in range(-8, 9):
        for dy in range(-10, 11):
            if dx == 0 and dy == 0:
                continue
            (x1, y1), (x2, y2) = path(dx, dy)
            records.append({"StartX": 0, "StartY": 0, "ToX": dx, "ToY": dy,
                            "Point1X": round(x1, 4), "Point1Y": round(y1, 4),
                            "Point2X": round(x2, 4), "Point2Y": round(y2, 4)})
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(json.dumps(records, separators=(",", ":")))
    os.replace(tmp, out)
    print(json.dumps({"file": out, "records": len(records)}))


if __name__ == "__main__":
    main()

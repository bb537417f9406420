#!/usr/bin/env python3
"""Writes the twelve board pieces the battle loading screen shows, as our own simple shapes.

    scripts/make_loading_pieces.py [--assets DIR]

- assets/anim/LoadingPiece_<n>.skel.json (n = 1..12): a piece of one colour and shape (a square,
  a diamond or a tall bar, with a round-looking cap and a shine), bones root/body/shine, skins
  "default", "pieces_1" and "pieces_2", and the animations "in" (it grows in), "breath" (a slow
  swell, for looping) and "out" (it shrinks away).
- assets/ui/templates/UI_LoadingPiece_<n>.tmpl.json: a canvas skeleton graphic playing it.
- assets/anim/Fx_GiftBox.skel.json: the gift box the reward icons share (a box and a lid that
  jumps open, "open"; "idle" at rest).

Same input, same bytes; a file that already holds them is left alone.
"""

import argparse
import json
import os

COLOURS = [
    [0.93, 0.26, 0.24, 1], [0.98, 0.62, 0.16, 1], [0.98, 0.86, 0.22, 1], [0.32, 0.78, 0.33, 1],
    [0.22, 0.62, 0.93, 1], [0.58, 0.36, 0.86, 1],
]
SHAPES = [("square", 0, 110, 110), ("diamond", 45, 96, 96), ("bar", 0, 70, 130)]


def skeleton(n):
    colour = COLOURS[(n - 1) % len(COLOURS)]
    shape, turn, w, h = SHAPES[((n - 1) // len(COLOURS) + n) % len(SHAPES)]
    darker = [round(c * 0.7, 3) for c in colour[:3]] + [1]
    return {
        "name": "LoadingPiece_%d" % n,
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root"},
            {"name": "shine", "parent": "body", "x": -w * 0.2, "y": h * 0.2},
        ],
        "slots": [
            {"name": "edge", "bone": "body", "rotation": turn, "width": w + 12, "height": h + 12,
             "color": darker},
            {"name": shape, "bone": "body", "rotation": turn, "width": w, "height": h, "color": colour},
            {"name": "shine", "bone": "shine", "rotation": turn, "width": w * 0.25, "height": h * 0.25,
             "color": [1, 1, 1, 0.8]},
        ],
        "skins": ["default", "pieces_1", "pieces_2"],
        "events": [],
        "animations": [
            {"name": "in", "duration": 0.4, "bones": {"body": {
                "scale": [{"t": 0, "x": 0.1, "y": 0.1}, {"t": 0.3, "x": 1.15, "y": 1.15},
                          {"t": 0.4, "x": 1, "y": 1}]}}},
            {"name": "breath", "duration": 1.2, "bones": {"body": {
                "scale": [{"t": 0, "x": 1, "y": 1}, {"t": 0.6, "x": 1.08, "y": 0.94},
                          {"t": 1.2, "x": 1, "y": 1}],
                "translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.6, "x": 0, "y": 8},
                              {"t": 1.2, "x": 0, "y": 0}]}}},
            {"name": "out", "duration": 0.3, "bones": {"body": {
                "scale": [{"t": 0, "x": 1, "y": 1}, {"t": 0.3, "x": 0.05, "y": 0.05}]}}},
        ],
    }


def gift_box():
    return {
        "name": "Fx_GiftBox",
        "bones": [{"name": "root"}, {"name": "box", "parent": "root"},
                  {"name": "lid", "parent": "box", "y": 45}],
        "slots": [
            {"name": "box", "bone": "box", "width": 100, "height": 80, "color": [0.85, 0.25, 0.3, 1]},
            {"name": "ribbon", "bone": "box", "width": 18, "height": 80, "color": [0.98, 0.84, 0.3, 1]},
            {"name": "lid", "bone": "lid", "width": 112, "height": 24, "color": [0.7, 0.18, 0.24, 1]},
        ],
        "skins": ["default"],
        "events": ["opened"],
        "animations": [
            {"name": "idle", "duration": 1.0, "bones": {}},
            {"name": "open", "duration": 0.5, "events": [{"name": "opened", "t": 0.3}], "bones": {"lid": {
                "translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 10, "y": 60}],
                "rotate": [{"t": 0, "angle": 0}, {"t": 0.3, "angle": -25}]}}},
        ],
    }


def template(n):
    return {
        "format": 1,
        "root": {
            "name": "UI_LoadingPiece_%d" % n,
            "rect": {"sizeDelta": [160, 160]},
            "components": [{"type": "SkeletonGraphic", "skeletonData": "LoadingPiece_%d" % n}],
        },
    }


def write(path, value):
    text = json.dumps(value, indent=1, ensure_ascii=False) + "\n"
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    args = parser.parse_args()
    for n in range(1, 13):
        write(os.path.join(args.assets, "anim", "LoadingPiece_%d.skel.json" % n), skeleton(n))
        write(os.path.join(args.assets, "ui", "templates", "UI_LoadingPiece_%d.tmpl.json" % n), template(n))
    write(os.path.join(args.assets, "anim", "Fx_GiftBox.skel.json"), gift_box())
    print("wrote 12 loading pieces and the gift box")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

#!/usr/bin/env python3
"""Writes the battle's object templates and sounds under assets/battle/.

    scripts/make_battle_assets.py [--assets DIR] [--def FILE]

- One particle template per particle row of battle/BattleObjectType.def (a ParticleEntity over
  one emitter and its renderer; how long it lasts and whether it loops follow its name), and one
  skeleton template per skeleton row, all playing our one battle skeleton, Battle_Skeleton.
- The three board sprite views (PieceSprite, PieceMaskSprite, ChessBoardTileSprite): a sprite
  renderer and the view; their sprites are set by name when the board is drawn.
- Short generated tones (16-bit mono PCM WAV) for the battle's sounds, and BattleSoundsConfig,
  the list of their names the battle preloads.

Same input, same bytes; a file that already holds them is left alone.
"""

import argparse
import json
import math
import os
import re
import struct

SAMPLE_RATE = 22050

# The battle's sounds: name, then (frequency in Hz, seconds) per note, and the wave.
SOUNDS = [
    ("sfx_drop", [(330, 0.06)], "sine"),
    ("sfx_swappieces", [(523, 0.05), (659, 0.05)], "sine"),
    ("sfx_selectpieces", [(880, 0.04)], "sine"),
    ("sfx_h_or_v", [(440, 0.05), (880, 0.08)], "square"),
    ("sfx_bomb", [(110, 0.18)], "square"),
    ("sfx_all_start", [(392, 0.06), (523, 0.06), (659, 0.06)], "sine"),
    ("sfx_all_line", [(784, 0.08)], "square"),
    ("sfx_chocolate_grow", [(196, 0.12)], "sine"),
    ("sfx_chocolate_clear", [(262, 0.05), (196, 0.07)], "sine"),
    ("sfx_jam_grow", [(175, 0.12)], "sine"),
    ("sfx_stepAdd", [(587, 0.06), (784, 0.06)], "sine"),
    ("sfx_step2effect", [(698, 0.07)], "square"),
    ("sfx_MissionTrigger", [(659, 0.05), (988, 0.08)], "sine"),
    ("sfx_success", [(523, 0.08), (659, 0.08), (784, 0.12)], "sine"),
]

LOOPING = ("notice", "frame", "shine", "target", "choosen")  # names of effects that stay until taken back

SPRITE_VIEWS = ["PieceSprite", "PieceMaskSprite", "ChessBoardTileSprite"]


def rows(def_text, macro):
    return [(m.group(1), int(m.group(2)), m.group(3))
            for m in re.finditer(macro + r'\((\w+), (\d+), "([^"]+)"\)', def_text)]


def particle(asset):
    loop = any(word in asset for word in LOOPING)
    seconds = 1.0 if loop else 0.6
    system = {"type": "ParticleSystem", "duration": seconds, "loop": loop, "startLifetime": 0.4}
    return {"format": 1, "root": {
        "name": asset,
        "components": [{"type": "ParticleEntity", "isLoop": loop, "maxDuration": seconds,
                        "sortingOrders": [0],
                        "particleSystems": [{"ref": "Emitter"}], "renderers": [{"ref": "Emitter"}]}],
        "children": [{"name": "Emitter", "components": [system, {"type": "ParticleSystemRenderer"}]}]}}


def spine(asset):
    return {"format": 1, "root": {
        "name": asset,
        "components": [{"type": "SkeletonAnimation", "skeletonData": "Battle_Skeleton",
                        "animationName": "play", "loop": False}]}}


SKELETON = {
    "name": "Battle_Skeleton",
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10},
              {"name": "tip", "parent": "body", "y": 30}],
    "slots": [
        {"name": "glow", "bone": "body", "width": 60, "height": 60, "color": [1, 0.85, 0.3, 0.8]},
        {"name": "spark", "bone": "tip", "width": 16, "height": 16, "color": [1, 1, 1, 1]},
    ],
    "skins": ["default"],
    "events": ["hit"],
    "animations": [
        {"name": "idle", "duration": 1.0},
        {"name": "play", "duration": 0.6, "events": [{"name": "hit", "t": 0.3}],
         "bones": {"body": {"scale": [{"t": 0, "x": 0.5, "y": 0.5}, {"t": 0.3, "x": 1.2, "y": 1.2},
                                      {"t": 0.6, "x": 0.8, "y": 0.8}]},
                   "tip": {"rotate": [{"t": 0, "angle": 0}, {"t": 0.6, "angle": 180}]}}},
    ],
}


def sprite_view(view):
    return {"format": 1, "root": {
        "name": view,
        "components": [{"type": "SpriteRenderer"}, {"type": view, "_sprite": {"ref": view}}]}}


def tone_wav(notes, wave):
    samples = bytearray()
    for frequency, seconds in notes:
        count = int(SAMPLE_RATE * seconds)
        fade = max(1, count // 8)  # soft ends, so no click
        for i in range(count):
            phase = math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)
            value = phase if wave == "sine" else (1.0 if phase >= 0 else -1.0) * 0.6
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            samples += struct.pack("<h", int(round(value * envelope * 12000)))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(samples))
    return header + bytes(samples)


def write(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def text(doc):
    return json.dumps(doc, indent=1) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    parser.add_argument("--def", dest="def_file", default=os.path.join(here, "..", "battle", "BattleObjectType.def"))
    args = parser.parse_args()
    with open(args.def_file, encoding="utf-8") as f:
        def_text = f.read()
    out = os.path.join(args.assets, "battle")
    for _, _, asset in rows(def_text, "M3_PARTICLE"):
        write(os.path.join(out, "particles", asset + ".tmpl.json"), text(particle(asset)))
    for _, _, asset in rows(def_text, "M3_SPINE"):
        write(os.path.join(out, "skeletons", asset + ".tmpl.json"), text(spine(asset)))
    write(os.path.join(out, "skeletons", "Battle_Skeleton.skel.json"), text(SKELETON))
    for view in SPRITE_VIEWS:
        write(os.path.join(out, "views", view + ".tmpl.json"), text(sprite_view(view)))
    for name, notes, wave in SOUNDS:
        write(os.path.join(out, "sounds", name + ".wav"), tone_wav(notes, wave))
    write(os.path.join(out, "BattleSoundsConfig.json"), json.dumps([name for name, _, _ in SOUNDS]) + "\n")


if __name__ == "__main__":
    main()

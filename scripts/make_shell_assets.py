#!/usr/bin/env python3
"""Writes the placeholders of the scene flow's preload lists under assets/shell/: plain coloured
sprites, short tones, empty effect templates and the city map's level positions, so a real run
finds every name it loads; names the battle's art ships (the piece sprites, the fish flight paths)
come from assets/battle. The same bytes on every run."""

import json
import math
import os
import struct
import wave
import io
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "shell")

SPRITES = {  # name: (width, height, rgb)
    "Item_BearBottomIce": (64, 64, (200, 230, 250)),
    "chapter_changebg": (128, 208, (70, 120, 90)),
    "endlessmode_lobby_bg": (128, 208, (60, 70, 140)),
    "endlessmode_lobby_cloud": (128, 64, (235, 240, 250)),
}
TEMPLATES = ["fx_cross_clear", "fx_plane_boom", "fx_ui_reward_default", "fx_award_box_1", "Sol_Loading",
             "Sol_Award"]
TONES = {"bgm_main": [262, 330, 392], "bgm_battle": [294, 370, 440], "sfx_click": [880]}


def png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    raw = row * height
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(
        b"IEND", b"")


def tone(notes, rate=22050, seconds=0.25):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for f in notes:
            for i in range(int(rate * seconds)):
                fade = min(1.0, (rate * seconds - i) / (rate * 0.02))
                frames += struct.pack("<h", int(8000 * fade * math.sin(2 * math.pi * f * i / rate)))
        w.writeframes(bytes(frames))
    return out.getvalue()


def template(name):
    return json.dumps({"format": 1, "root": {"name": name, "rect": {"sizeDelta": [10, 10]}}}, indent=1) + "\n"


def map_positions():
    points = [{"x": 200 + 280 * math.sin(i * 0.9), "y": 180 * i} for i in range(10)]
    return json.dumps({"chapter_1": [{"x": round(p["x"], 1), "y": p["y"]} for p in points]}, indent=1) + "\n"


def write(name, data):
    path = os.path.join(ROOT, name)
    os.makedirs(ROOT, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def main():
    for name, (w, h, rgb) in SPRITES.items():
        write(name + ".png", png(w, h, rgb))
    for name in TEMPLATES:
        write(name + ".tmpl.json", template(name))
    for name, notes in TONES.items():
        write(name + ".wav", tone(notes))
    write("MapLevelPos.json", map_positions())
    write("ShaderVariantCollection.txt", "shader variants: built by the renderer at start\n")
    write("Commonpanel_Controller.json", json.dumps({
        "name": "Commonpanel_Controller", "default": "idle", "states": [
            {"name": "idle", "length": 1.0, "loop": True, "events": []},
            {"name": "Commonpanel_in_Anim", "length": 0.272, "loop": False, "events": []},
            {"name": "Commonpanel_out_Anim", "length": 0.272, "loop": False, "events": []}]}, indent=1) + "\n")


if __name__ == "__main__":
    main()

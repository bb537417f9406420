#!/usr/bin/env python3
"""Writes the placeholders of the scene flow's preload lists under assets/shell/: plain coloured
sprites, short tones, empty effect templates and the city map's level positions, so a real run
finds every name it loads; names the battle's art ships (the piece sprites, the fish flight paths)
come from assets/battle. The same bytes on every run."""

import json
import math
import os
import struct
import zlib

import make_board_art as art

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "shell")

SPRITES = {  # name: (width, height, rgb); the endless lobby's pictures are the city's (make_city_assets.py)
    "Item_BearBottomIce": (64, 64, (200, 230, 250)),
    "chapter_changebg": (128, 208, (70, 120, 90)),
}
TEMPLATES = ["fx_cross_clear", "fx_plane_boom", "fx_award_box_1"]
# The forbidden words of chat and team names: a small list of our own, one word a line (LF).
DIRTY_WORDS = ["fuck", "fucker", "shit", "bitch", "bastard", "asshole", "dickhead", "cunt", "wanker",
               "nigger", "faggot", "retard", "whore", "slut", "傻逼", "傻屄", "操你妈", "草泥马", "他妈的",
               "狗日的", "王八蛋", "贱人", "婊子", "去死"]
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
    samples = []
    for f in notes:
        for i in range(int(rate * seconds)):
            fade = min(1.0, (rate * seconds - i) / (rate * 0.02))
            samples.append(int(8000 * fade * math.sin(2 * math.pi * f * i / rate)))
    return art.wav(samples, rate)


def template(name):
    return json.dumps({"format": 1, "root": {"name": name, "rect": {"sizeDelta": [10, 10]}}}, indent=1) + "\n"


def map_positions():
    # One path a chapter detail, keyed by its id as the map reads it: the detail's slots climb one
    # 1440 x 1920 picture (relative to its centre), swinging left and right inside it.
    table = os.path.join(ROOT, "..", "tables", "ConfigChapterDetail_TableData.json")
    details = json.load(open(table, encoding="utf-8"))["Datas"]
    out = {}
    for index, detail in enumerate(details):
        n = max(1, int(detail["MaxLevelPerPic"]))
        step = 1920 / n
        out[detail["Id"]] = [{"x": round(420 * math.sin(k * 0.9 + index * 0.7), 1),
                              "y": round(-960 + step * (k + 0.5), 1)} for k in range(n)]
    return json.dumps(out, indent=1) + "\n"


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
    startup()


# The start-up's own: the launch background (its template and two skeletons), the log viewer's
# stand-in, the word list and one placeholder per preloaded bundle.
STARTUP_BUNDLES = ["common_icon", "common_icon_rare", "head", "loading", "props", "target", "team_badge",
                   "level", "sol_award"]
ASSETS = os.path.join(ROOT, "..")


def write_at(folder, name, data):
    global ROOT
    saved, ROOT = ROOT, os.path.join(ASSETS, folder)
    try:
        write(name, data)
    finally:
        ROOT = saved


def skeleton(name, rgb, size, animations):
    anims = []
    for anim, duration, scales in animations:
        anims.append({"name": anim, "duration": duration, "bones": {"body": {"scale": [
            {"t": round(duration * i / (len(scales) - 1), 3), "x": v, "y": v} for i, v in enumerate(scales)]}}})
    return json.dumps({"name": name, "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
                       "slots": [{"name": "face", "bone": "body", "width": size[0], "height": size[1],
                                  "color": [c / 255 for c in rgb] + [1]}],
                       "skins": ["default"], "animations": anims}, indent=1) + "\n"


def launch_background():
    logo = []
    for suffix in ("", "_c"):
        logo += [("in" + suffix, 0.5, [0.2, 1.1, 1.0]), ("breath" + suffix, 1.6, [1.0, 1.04, 1.0]),
                 ("out" + suffix, 0.4, [1.0, 1.1, 0.0])]
    write_at("anim", "LaunchBg_Bg.skel.json",
             skeleton("LaunchBg_Bg", (46, 92, 150), (1080, 1920), [("breath", 3.0, [1.0, 1.02, 1.0])]))
    write_at("anim", "LaunchBg_Logo.skel.json", skeleton("LaunchBg_Logo", (250, 200, 80), (560, 300), logo))
    stretch = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    root = {"name": "LaunchBgUI", "rect": stretch,
            "components": [{"type": "Canvas"}],
            "children": [
                {"name": "Bg_Spine", "rect": stretch,
                 "components": [{"type": "SkeletonGraphic", "skeletonData": "LaunchBg_Bg"}]},
                {"name": "Logo_Spine", "rect": {"anchoredPosition": [0, 420], "sizeDelta": [560, 300]},
                 "components": [{"type": "SkeletonGraphic", "skeletonData": "LaunchBg_Logo"}]}]}
    write_at(os.path.join("ui", "templates"), "LaunchBgUI.tmpl.json",
             json.dumps({"format": 1, "root": root}, indent=1) + "\n")


def startup():
    launch_background()
    write("Reporter.tmpl.json", template("Reporter"))
    write("DirtyWords.txt", "".join(word + "\n" for word in DIRTY_WORDS))
    for name in STARTUP_BUNDLES:
        write_at(os.path.join("startup", name), name + "_placeholder.txt", name + "\n")


if __name__ == "__main__":
    main()

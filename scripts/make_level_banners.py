#!/usr/bin/env python3
"""Writes the templates of the level-start and mission-complete banners, the failure page and the
small widgets around them (target entries, the gold-stage badge, tap-to-continue, the streak balloon,
the revive-pack award) under assets/ui/templates/, their skeletons under assets/anim/, their
particle effects, the jingle under assets/ui/sounds/ and their plain sprites under assets/ui/sprites/.
Plain authored shapes and colours; the same bytes on every run."""

import io
import json
import math
import os
import struct
import wave
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CREAM = "#f4ead2"
BROWN = "#5a3a1a"
ORANGE = "#e07a30"
GREEN = "#4caf50"
BLUE = "#3b7dd8"
RED = "#d9534f"
GOLD = "#f2c230"
WHITE = "#ffffff"
CLEAR = "#ffffff00"


def rect(pos=(0, 0), size=(0, 0), anchor=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    return r


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = r if r is not None else rect()
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, sprite=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    return c


def text(size, color=BROWN, key=None, literal=None, shadow=None, outline=None):
    comps = [{"type": "Text", "fontSize": size, "color": color, "alignment": "MiddleCenter"}]
    if literal is not None:
        comps[0]["text"] = literal
    if shadow:
        comps.append({"type": "Shadow", "effectColor": shadow, "effectDistance": [3, -3]})
    if outline:
        comps.append({"type": "Outline", "effectColor": outline, "effectDistance": [2, -2]})
    if key:
        comps.append({"type": "Localization", "LocalizationKey": key})
    return comps


def button(name, pos, size, color, children=None, sprite=None):
    return node(name, rect(pos, size), [image(color, sprite), {"type": "Button"}], children)


def page(name, children):
    return {"format": 1, "root": node(name, rect(stretch=True), [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
                                      children)}


def widget(name, size, children, components=None):
    return {"format": 1, "root": node(name, rect(size=size), components, children)}


def safe(children):
    return node("SafePanel", rect(stretch=True), children=children)


# ---- The level-start banner: a band across the board with the targets in a row ----

def level_start():
    targets = node("Tran_TargetList", rect((0, -40), (900, 200)),
                   [{"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": "MiddleCenter",
                     "childControlWidth": False, "childControlHeight": False,
                     "childForceExpandWidth": False, "childForceExpandHeight": False}])
    move = node("Tran_Move", rect((0, 200), (1080, 420)), children=[
        node("Img_BG", rect((0, 0), (1040, 400)), [image("#4b6fc4", "frame_target_bg1")]),
        node("Txt_Title", rect((0, 130), (800, 90)), text(60, "#f5ebcf", key="level_start_targets",
                                                          shadow="#394f95", outline="#394f95")),
        targets])
    return page("Page_BattleLevelStart", [safe([move])])


def target_level_start():
    return widget("Sol_Target_LevelStart", (160, 200), [
        node("Img_Icon", rect((0, 30), (130, 130)), [image(WHITE)]),
        node("Txt_Count", rect((0, -70), (160, 70)), text(52, "#f5ebcf", literal="0", shadow="#394f95",
                                                          outline="#394f95")),
    ])


# ---- The mission-complete banner: glow, title and a cheering figure ----

def mission_complete():
    return page("Page_BattleMissionComplete", [safe([
        node("Tran_LevelCompleteEffect", rect((0, 250), (10, 10))),
        node("Tran_Words", rect((0, 250), (10, 10))),
        node("Tran_Role", rect((-311, -1245), (10, 10), anchor=(0.5, 1))),
    ])])


def skel_template(name, data, animation, loop, size):
    return {"format": 1, "root": node(name, rect(size=size), [
        {"type": "SkeletonGraphic", "skeletonData": data, "animationName": animation, "loop": loop}])}


def scale_track(times_values):
    return [{"t": t, "x": v, "y": v} for t, v in times_values]


def words_skeleton():
    # The title as a ribbon with a star; the skins name the languages the title is drawn in.
    return {"name": "MissionComplete_Words",
            "bones": [{"name": "root"}, {"name": "ribbon", "parent": "root"},
                      {"name": "star", "parent": "ribbon", "y": 120}],
            "slots": [{"name": "ribbon", "bone": "ribbon", "width": 820, "height": 180, "color": [0.95, 0.62, 0.16, 1]},
                      {"name": "band", "bone": "ribbon", "width": 700, "height": 90, "color": [1.0, 0.9, 0.55, 1]},
                      {"name": "star", "bone": "star", "width": 120, "height": 120, "rotation": 45,
                       "color": [1.0, 0.85, 0.2, 1]}],
            "skins": ["default", "zh_cn", "en"], "events": [],
            "animations": [
                {"name": "in", "duration": 0.4,
                 "bones": {"ribbon": {"scale": scale_track([(0, 0.0), (0.25, 1.15), (0.4, 1.0)])}}},
                {"name": "out", "duration": 0.3,
                 "bones": {"ribbon": {"scale": scale_track([(0, 1.0), (0.1, 1.1), (0.3, 0.0)])}}}]}


def role_skeleton():
    return {"name": "MissionComplete_Role",
            "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 120},
                      {"name": "head", "parent": "body", "y": 170},
                      {"name": "armL", "parent": "body", "x": -90, "y": 60},
                      {"name": "armR", "parent": "body", "x": 90, "y": 60}],
            "slots": [{"name": "body", "bone": "body", "width": 150, "height": 200, "color": [0.3, 0.55, 0.9, 1]},
                      {"name": "head", "bone": "head", "width": 130, "height": 130, "color": [1.0, 0.85, 0.7, 1]},
                      {"name": "armL", "bone": "armL", "y": 40, "width": 36, "height": 110, "color": [1.0, 0.85, 0.7, 1]},
                      {"name": "armR", "bone": "armR", "y": 40, "width": 36, "height": 110, "color": [1.0, 0.85, 0.7, 1]}],
            "skins": ["default"], "events": [],
            "animations": [{"name": "huanhu", "duration": 0.6, "bones": {
                "body": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 0, "y": 40}, {"t": 0.6, "x": 0, "y": 0}]},
                "armL": {"rotate": [{"t": 0, "angle": 20}, {"t": 0.3, "angle": -20}, {"t": 0.6, "angle": 20}]},
                "armR": {"rotate": [{"t": 0, "angle": -20}, {"t": 0.3, "angle": 20}, {"t": 0.6, "angle": -20}]}}}]}


def particle(name, loop, seconds):
    system = {"type": "ParticleSystem", "duration": seconds, "loop": loop, "startLifetime": 0.5}
    return {"format": 1, "root": {
        "name": name, "rect": {"sizeDelta": [10, 10]},
        "components": [{"type": "ParticleEntity", "isLoop": loop, "maxDuration": seconds, "sortingOrders": [0],
                        "particleSystems": [{"ref": "Emitter"}], "renderers": [{"ref": "Emitter"}]}],
        "children": [{"name": "Emitter", "components": [system, {"type": "ParticleSystemRenderer"}]}]}}


# ---- Small widgets ----

def gold_stage():
    return widget("Sol_GoldStage", (220, 220), [
        node("Img_Stage", rect((0, 10), (200, 200)), [image(GOLD, "gold_stage_bg1")]),
        node("Txt_LevelId", rect((0, -70), (200, 70)), text(48, WHITE, literal="1", outline="#7c3b4e")),
    ])


def continue_widget():
    return widget("Sol_Continue", (700, 120), [
        node("Tran_ContinueEffect", rect((0, 0), (10, 10))),
        node("Txt_Continue", rect((0, 0), (700, 90)), text(48, WHITE, key="level_taptoc", outline="#394f95")),
        node("Btn_Click", rect(stretch=True), [image(CLEAR), {"type": "Button"}]),
    ])


def target_resurgence():
    return widget("Sol_Target_Resurgence", (170, 200), [
        node("Tran_Item", rect((0, 30), (10, 10))),
        node("Img_Icon", rect((0, 30), (130, 130)), [image(WHITE)]),
        node("Txt_Count", rect((0, -70), (170, 64)), text(46, "#fff8d5", literal="0", shadow="#7c3b4e",
                                                          outline="#7c3b4e")),
    ])


def fire_balloon():
    return widget("Sol_FireBalloon", (160, 220), [
        node("Img_Balloon", rect((0, 40), (140, 150)), [image(WHITE, "balloon_img_01")]),
        node("Img_Basket", rect((0, -70), (70, 50)), [image("#9b6a3c")]),
        node("Img_Award", rect((45, -40), (60, 60)), [image(GOLD)]),
    ])


def award_reborn():
    return widget("Sol_Award_Reborn", (160, 180), [
        node("Tran_Effect", rect((0, 20), (10, 10))),
        node("Img_Icon", rect((0, 20), (130, 130)), [image(WHITE)]),
        node("Txt_Count", rect((0, -65), (160, 56)), text(44, WHITE, literal="x1", outline="#394f95")),
        node("Tran_Infinite", rect((0, -65), (160, 56)), [image("#2e4dac")], [
            node("Txt_Infinite", rect(stretch=True), text(36, WHITE, literal="1h"))], active=False),
    ])


# ---- The failure page: one suggested booster for the retry ----

def continuous_failure():
    frame = node("Frame", rect((0, 0), (1000, 1100)), children=[
        node("Img_Frame1", rect((0, 0), (1000, 1100)), [image(CREAM, "frame_com1_bg2")]),
        node("Img_Frame2", rect((0, 470), (1000, 160)), [image("#f0b54a", "frame_com1_bg4")]),
        node("Img_Frame3", rect((0, 60), (860, 520)), [image("#fff7e3", "frame_com2_bg1")]),
        node("Img_Frame4", rect((0, 120), (300, 300)), [image("#ffe7b8", "frame_com2_bg2")]),
        node("Txt_Title", rect((0, 470), (800, 110)), text(64, "#f3e8ab", key="failure_title",
                                                          shadow="#2e4dac", outline="#2e4dac")),
        button("Btn_Close", (440, 480), (110, 110), RED, [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))],
               sprite="common_button_close"),
        node("Img_PropIcon", rect((0, 120), (240, 240)), [image(WHITE, "icon_prop_1")]),
        node("Txt_PropDes", rect((0, -120), (800, 110)), text(40, "#9e431a", key="item_desc_Prop_1")),
        node("Txt_Tips", rect((0, -270), (860, 110)), text(40, "#9e431a", key="failure_tips")),
        button("Btn_Use", (0, -440), (460, 150), GREEN, [node("Txt_Use", rect(stretch=True),
                                                              text(56, WHITE, key="failure_use", outline="#2b6e2e"))]),
    ])
    return page("Page_ContinuousFailure", [safe([
        node("Tran_Ani", rect((0, 0), (1000, 1100)), children=[
            node("Tran_Normal", rect((0, 0), (1000, 1100)), children=[frame])])])])


# ---- Sprites, sounds and language rows ----

def png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(
        b"IEND", b"")


SPRITES = {
    "frame_target_bg1": (75, 111, 196), "frame_target_bg2": (111, 64, 190), "frame_target_bg3": (128, 32, 72),
    "gold_stage_bg1": (242, 194, 48), "gold_stage_bg2": (214, 150, 255), "gold_stage_bg3": (255, 120, 150),
    "balloon_img_01": (240, 90, 60), "balloon_img_02": (250, 160, 40), "balloon_img_03": (200, 40, 160),
    "frame_com1_bg2": (244, 234, 210), "frame_com1_bg4": (240, 181, 74), "frame_com2_bg1": (255, 247, 227),
    "frame_com2_bg2": (255, 231, 184), "common_button_close": (217, 83, 79),
    "frame_hard_com1_bg2": (226, 214, 246), "frame_hard_com1_bg4": (150, 100, 220),
    "frame_hard_com2_bg1": (243, 236, 255), "frame_hard_com2_bg2": (220, 200, 250),
    "hardlevels_button_close": (150, 60, 200),
    "frame_superhard_com1_bg2": (246, 214, 226), "frame_superhard_com1_bg4": (170, 40, 90),
    "frame_superhard_com2_bg1": (255, 236, 242), "frame_superhard_com2_bg2": (250, 200, 218),
    "superhard_levels_frame_btn_close": (150, 20, 60),
    "icon_prop_1": (230, 80, 200), "icon_prop_3": (240, 120, 40), "icon_prop_fly": (60, 170, 230),
}


def jingle(rate=22050):
    # A rising major arpeggio with a held top note.
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for f, seconds in [(523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.4)]:
            n = int(rate * seconds)
            for i in range(n):
                fade = min(1.0, (n - i) / (rate * 0.03))
                frames += struct.pack("<h", int(7000 * fade * math.sin(2 * math.pi * f * i / rate)))
        w.writeframes(bytes(frames))
    return out.getvalue()


LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("level_start_targets", "目标", "Targets"),
    ("level_taptoc", "点击继续", "Tap to continue"),
    ("failure_title", "闯关失败", "Level failed"),
    ("failure_tips", "带上道具再试一次吧！", "Try again with a booster!"),
    ("failure_use", "使用", "Use"),
    ("item_desc_Prop_1", "开局获得一个彩色炸弹", "Start with a colour bomb"),
    ("item_desc_Prop_3", "开局获得一个炸弹和一个直线特效", "Start with a bomb and a striped piece"),
    ("item_desc_Prop_fly", "开局放出两条飞鱼", "Start with two flying fish"),
]
LANGUAGES = ["zhcn", "zhtw", "en", "es", "ja", "tr", "fr", "de", "it", "ko", "pt", "nl", "ru"]


def add_language_rows():
    # Appends the rows the table lacks, one per line as the table is written; present rows stay.
    path = os.path.join(ASSETS, "tables", "ConfigLanguage_TableData.json")
    lines = open(path, encoding="utf-8").read().split("\n")
    have = {json.loads(line.rstrip(","))["StringID"] for line in lines if line.startswith("  {")}
    new = []
    for sid, zh, en in LANGUAGE_ROWS:
        if sid in have:
            continue
        row = {lang: "" for lang in LANGUAGES}
        row["zhcn"], row["en"] = zh, en
        new.append("  " + json.dumps({"StringID": sid, **row}, ensure_ascii=False))
    if not new:
        return
    last = max(i for i, line in enumerate(lines) if line.startswith("  {"))
    lines[last] = lines[last].rstrip(",") + ","
    lines[last + 1:last + 1] = [row + "," for row in new[:-1]] + [new[-1]]
    write(path, "\n".join(lines))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def write_json(folder, name, value):
    write(os.path.join(ASSETS, folder, name), json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    templates = {
        "Page_BattleLevelStart": level_start(),
        "Sol_Target_LevelStart": target_level_start(),
        "Page_BattleMissionComplete": mission_complete(),
        "spine_ui_missioncomplete_words": skel_template("spine_ui_missioncomplete_words", "MissionComplete_Words",
                                                        "in", False, (820, 300)),
        "spine_ui_missioncomplete_role": skel_template("spine_ui_missioncomplete_role", "MissionComplete_Role",
                                                       "huanhu", True, (300, 420)),
        "fx_ui_completeglow": particle("fx_ui_completeglow", True, 1.0),
        "Sol_GoldStage": gold_stage(),
        "Sol_Continue": continue_widget(),
        "Page_ContinuousFailure": continuous_failure(),
        "Sol_Target_Resurgence": target_resurgence(),
        "Sol_FireBalloon": fire_balloon(),
        "Sol_Award_Reborn": award_reborn(),
    }
    for name, value in templates.items():
        write_json("ui/templates", name + ".tmpl.json", value)
    write_json("anim", "MissionComplete_Words.skel.json", words_skeleton())
    write_json("anim", "MissionComplete_Role.skel.json", role_skeleton())
    for name, rgb in SPRITES.items():
        write(os.path.join(ASSETS, "ui", "sprites", name + ".png"), png(16, 16, rgb))
    write(os.path.join(ASSETS, "ui", "sounds", "sfx_missonComplete.wav"), jingle())
    add_language_rows()


if __name__ == "__main__":
    main()

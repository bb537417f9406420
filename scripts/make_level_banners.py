#!/usr/bin/env python3
"""Writes the templates of the level-start and mission-complete banners, the failure page and the
small widgets around them (target entries, the gold-stage badge, tap-to-continue, the streak balloon,
the revive-pack award) under assets/ui/templates/, their skeletons under assets/anim/, their
particle effects, the jingle and the level pages' tones under assets/ui/sounds/, their plain sprites and
the reward items' icons under assets/ui/sprites/ (the booster icons are make_icons.py's).
Plain authored shapes and colours; the same bytes on every run."""

import json
import math
import os
import struct
import zlib

import make_board_art as art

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


def image(color, sprite=None, sliced=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def look_image(sprite):
    # An image that takes a look sprite: untinted, sliced, the Normal look in the template.
    return image(WHITE, sprite, sliced=True)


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
        node("Img_BG", rect((0, 0), (1040, 400)), [look_image("frame_target_bg1")]),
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
        node("Img_Stage", rect((0, 10), (200, 200)), [image(WHITE, "gold_stage_bg1")]),
        node("Txt_LevelId", rect((0, -70), (200, 70)), text(48, WHITE, literal="1", outline="#7c3b4e")),
    ])


def continue_widget():
    return widget("Sol_Continue", (700, 120), [
        node("Tran_ContinueEffect", rect((0, -60), (10, 10))),  # below the words, not over them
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
        node("Img_Frame1", rect((0, 0), (1000, 1100)), [look_image("frame_com1_bg2")]),
        node("Img_Frame2", rect((0, 470), (1000, 160)), [look_image("frame_com1_bg4")]),
        node("Img_Frame3", rect((0, 60), (860, 520)), [look_image("frame_com2_bg1")]),
        node("Img_Frame4", rect((0, 120), (300, 300)), [look_image("frame_com2_bg2")]),
        node("Txt_Title", rect((0, 470), (740, 110)), text(64, "#f3e8ab", key="failure_title",
                                                          shadow="#2e4dac", outline="#2e4dac")),
        button("Btn_Close", (440, 480), (110, 110), WHITE, [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))],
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


# ---- Look sprites: our own rounded panels, rings, gradients and stars, drawn pixel by pixel ----
# A panel's PNG comes with a border file, so a Sliced image keeps its rounded corners at any size.

def rgba_png(width, height, pixel):
    rows = []
    for y in range(height):
        rows.append(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")


def rgb_of(color):
    return tuple(int(color[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def rounded_distance(px, py, w, h, inset, radius):
    # Signed distance from a pixel centre to a rounded rectangle inset from the sprite's edge.
    hx, hy = w / 2 - inset, h / 2 - inset
    r = max(0.0, min(radius, hx, hy))
    qx, qy = abs(px - w / 2) - (hx - r), abs(py - h / 2) - (hy - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def panel(w, h, radius, top, bottom, edge, edge_width=6, fill_alpha=255):
    """A rounded panel: a vertical gradient (top to bottom) inside an edge line, with a light
    gloss along the top; fill_alpha 0 makes a ring. Returns the PNG and its slice border."""
    top, bottom, edge = rgb_of(top), rgb_of(bottom), rgb_of(edge)
    gloss = mix(top, (255, 255, 255), 0.45)

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        outer = min(1.0, max(0.0, 0.5 - rounded_distance(px, py, w, h, 0, radius)))
        if outer <= 0.0:
            return (0, 0, 0, 0)
        inner = min(1.0, max(0.0, 0.5 - rounded_distance(px, py, w, h, edge_width, radius - edge_width)))
        t = (py - edge_width) / max(1.0, h - 2 * edge_width)
        fill = mix(top, bottom, min(1.0, max(0.0, t)))
        if fill_alpha and py < edge_width + 0.18 * h:
            fill = mix(gloss, fill, (py - edge_width) / (0.18 * h))
        colour = mix(edge, fill, inner)
        alpha = round(255 * outer * (1.0 - inner) + fill_alpha * outer * inner)
        return colour + (alpha,)

    b = int(radius) + 2
    return rgba_png(w, h, pixel), {"left": b, "bottom": b, "right": b, "top": b}


def in_polygon(poly, x, y):
    """Whether a point lies inside a polygon (even-odd crossings)."""
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def star(size, light, deep, edge):
    """A five-pointed star with a light-to-deep gradient and an edge line, 4x4 samples a pixel."""
    light, deep, edge = rgb_of(light), rgb_of(deep), rgb_of(edge)
    c = size / 2

    def points(scale):
        out = []
        for i in range(10):
            r = (0.48 if i % 2 == 0 else 0.2) * size * scale
            a = math.pi / 2 + i * math.pi / 5
            out.append((c + r * math.cos(a), c + 0.06 * size - r * math.sin(a)))
        return out

    inside = in_polygon
    outer, inner = points(1.0), points(0.8)

    def pixel(x, y):
        hits_outer = hits_inner = 0
        for sy in range(4):
            for sx in range(4):
                fx, fy = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                if inside(outer, fx, fy):
                    hits_outer += 1
                    hits_inner += inside(inner, fx, fy)
        if not hits_outer:
            return (0, 0, 0, 0)
        fill = mix(light, deep, y / size)
        return mix(edge, fill, hits_inner / hits_outer) + (round(255 * hits_outer / 16),)

    return rgba_png(size, size, pixel), None


def write_look_sprite(name, drawn):
    data, border = drawn
    folder = os.path.join(ASSETS, "ui", "sprites")
    write(os.path.join(folder, name + ".png"), data)
    if border:
        write(os.path.join(folder, name + ".border.json"), json.dumps(border) + "\n")


# The three looks of a level's pages: Normal in the game's blue and cream, Difficult in violet,
# SuperHard (and EndlessMode) in crimson; each fits the text colours the pages give that look.
LOOK_PREFIX = {"normal": "", "hard": "hard", "superhard": "superhard"}
FRAME_LOOKS = {
    "normal": {"com1_bg2": ("#fbf4e2", "#efe0bc", "#c9a66b"), "com1_bg4": ("#f7c978", "#e7a040", "#b8772a"),
               "com2_bg1": ("#fffbf0", "#fff1d6", "#e2c795"), "com2_bg2": ("#fff0cf", "#ffdda0", "#d9a75a"),
               "close": ("#f08a7a", "#d9534f", "#9e2f2c"), "target": ("#7d9de0", "#4b6fc4", "#2e4dac")},
    "hard": {"com1_bg2": ("#f1e9fd", "#dccbf7", "#9b6fe0"), "com1_bg4": ("#b58ae8", "#9664dc", "#6d0fcd"),
             "com2_bg1": ("#faf6ff", "#efe6fd", "#c5a8f0"), "com2_bg2": ("#ece0fd", "#d8c2fa", "#a47ce6"),
             "close": ("#b77ae8", "#963cc8", "#5a1fa8"), "target": ("#9a72e0", "#6f40be", "#4a1f94")},
    "superhard": {"com1_bg2": ("#fdecf2", "#f6cfdc", "#d0557f"), "com1_bg4": ("#d9608c", "#b8285e", "#730033"),
                  "com2_bg1": ("#fff6f9", "#ffe6ee", "#eaa4bc"), "com2_bg2": ("#fde2ec", "#f9c4d6", "#d97799"),
                  "close": ("#d94d7a", "#a8184c", "#730033"), "target": ("#b84a74", "#80204a", "#560a2c")},
}


def write_frame_looks():
    # The frames and close buttons of the continue, give-up, failure and start pages, and the
    # level-start banner's background, in the three looks.
    for look, parts in FRAME_LOOKS.items():
        mid = "_" + LOOK_PREFIX[look] if LOOK_PREFIX[look] else ""
        for part in ("com1_bg2", "com1_bg4", "com2_bg1", "com2_bg2"):
            write_look_sprite("frame%s_%s" % (mid, part), panel(96, 96, 30, *parts[part], edge_width=5))
        close = {"normal": "common_button_close", "hard": "hardlevels_button_close",
                 "superhard": "superhard_levels_frame_btn_close"}[look]
        write_look_sprite(close, panel(64, 64, 30, *parts["close"], edge_width=5))
    for i, look in enumerate(("normal", "hard", "superhard")):
        write_look_sprite("frame_target_bg%d" % (i + 1), panel(96, 96, 36, *FRAME_LOOKS[look]["target"], edge_width=6))
    # The gold-stage badge: a star in each look's colours.
    for i, colours in enumerate((("#ffe680", "#f2b020", "#a86a10"), ("#e8c8ff", "#b27ef0", "#6d0fcd"),
                                 ("#ffc2d6", "#e8507f", "#730033"))):
        write_look_sprite("gold_stage_bg%d" % (i + 1), star(96, *colours))


SPRITES = {
    "balloon_img_01": (240, 90, 60), "balloon_img_02": (250, 160, 40), "balloon_img_03": (200, 40, 160),
}


# The table's other reward items, as the award rows show them: a round badge in the item's colour
# with its own white mark (an unlimited one wears a gold ring). The booster icons are make_icons.py's.
def booster_icon(rgb, mark, ring=False):
    def badge(x, y):
        return x * x + y * y <= 0.85 ** 2
    layers = [(badge, art.solid(art.darker(rgb, 0.3))), (art.scaled(badge, 0.88), art.solid(rgb)),
              (mark, WHITE_MARK)]
    if ring:
        layers.append((lambda x, y: 0.8 ** 2 <= x * x + y * y <= 0.95 ** 2, (245, 200, 50, 255)))
    return art.raster(64, layers)


WHITE_MARK = (255, 255, 255, 255)
BOLT = art.polygon([(0.1, -0.6), (-0.35, 0.1), (-0.02, 0.1), (-0.12, 0.6), (0.35, -0.1), (0.02, -0.1)])
REWARD_ICONS = {
    "icon_energy": ((80, 190, 90), BOLT, False),
    "icon_infiniteenergy": ((80, 190, 90), BOLT, True),
    "icon_doublecollect": ((240, 170, 40), lambda x, y: ((x + 0.2) ** 2 + y * y <= 0.3 ** 2) or
                           ((x - 0.2) ** 2 + y * y <= 0.3 ** 2), False),
}


def booster_icons():
    return {name: booster_icon(rgb, mark, ring=ring) for name, (rgb, mark, ring) in REWARD_ICONS.items()}


# The level pages' short sounds: (frequency in Hz, seconds) per note.
PAGE_TONES = {
    "sfx_CommonWindowAppear": [(523, 0.05), (784, 0.07)],
    "sfx_CommonWindowDisappear": [(784, 0.05), (523, 0.07)],
    "sfx_fullscreen_in": [(392, 0.05), (523, 0.05), (659, 0.07)],
    "sfx_fullscreen_out": [(659, 0.05), (523, 0.05), (392, 0.07)],
    "sfx_battleFailed": [(392, 0.12), (330, 0.12), (262, 0.25)],
    "sfx_streak_up_level": [(587, 0.06), (880, 0.06), (1175, 0.1)],
    "sfx_unlocksystem_window_open": [(523, 0.06), (659, 0.06), (784, 0.06), (1047, 0.12)],
    "sfx_battleSuccessStar_1": [(784, 0.1)],
    "sfx_battleSuccessStar_2": [(988, 0.1)],
    "sfx_battleSuccessStar_3": [(1175, 0.14)],
}


def tones(notes, rate=22050):
    samples = []
    for f, seconds in notes:
        n = int(rate * seconds)
        for i in range(n):
            fade = min(1.0, i / (rate * 0.005), (n - i) / (rate * 0.02))  # soft ends, so no click
            samples.append(int(7000 * fade * math.sin(2 * math.pi * f * i / rate)))
    return art.wav(samples, rate)


def jingle(rate=22050):
    # A rising major arpeggio with a held top note.
    samples = []
    for f, seconds in [(523, 0.12), (659, 0.12), (784, 0.12), (1047, 0.4)]:
        n = int(rate * seconds)
        for i in range(n):
            fade = min(1.0, (n - i) / (rate * 0.03))
            samples.append(int(7000 * fade * math.sin(2 * math.pi * f * i / rate)))
    return art.wav(samples, rate)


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
        "fx_ui_itembackglow": particle("fx_ui_itembackglow", True, 1.2),
        "fx_itemstars": particle("fx_itemstars", False, 0.8),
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
    write_frame_looks()
    write(os.path.join(ASSETS, "ui", "sounds", "sfx_missonComplete.wav"), jingle())
    for name, data in booster_icons().items():
        write(os.path.join(ASSETS, "ui", "sprites", name + ".png"), data)
    for name, notes in PAGE_TONES.items():
        write(os.path.join(ASSETS, "ui", "sounds", name + ".wav"), tones(notes))
    add_language_rows()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the templates of the team pages' rows and value line under assets/ui/templates/ and their
plain sprites (place medals, online marks, team badges) under assets/ui/sprites/. Plain authored
shapes and colours; the same bytes on every run."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget = mb.node, mb.rect, mb.image, mb.text, mb.widget
WHITE, CLEAR = mb.WHITE, mb.CLEAR
ROW_BG = "#fff4dc"
NAME_BROWN = "#913207"
BADGE_COUNT = 12

# A 3x5 pixel font for the medals' and badges' numbers.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def digit_mask(number, size, cell):
    # The pixels of the number, centred in a size x size sprite, cell pixels a font pixel.
    glyphs = [DIGITS[c] for c in str(number)]
    width = len(glyphs) * 3 * cell + (len(glyphs) - 1) * cell
    left, top = (size - width) // 2, (size - 5 * cell) // 2
    on = set()
    for k, glyph in enumerate(glyphs):
        gx = left + k * 4 * cell
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for y in range(cell):
                        for x in range(cell):
                            on.add((gx + col * cell + x, top + row * cell + y))
    return on


def disc(size, light, deep, edge, number=None, cell=8, shape="circle"):
    light, deep, edge = mb.rgb_of(light), mb.rgb_of(deep), mb.rgb_of(edge)
    marks = digit_mask(number, size, cell) if number is not None else set()
    c = size / 2

    def inside(px, py, inset):
        if shape == "circle":
            return math.hypot(px - c, py - c) <= c - inset
        # A shield: a rounded top half, a point below.
        x, y = abs(px - c), py
        if y < size * 0.55:
            return x <= c - inset and y >= inset
        return x <= (c - inset) * (1 - (y - size * 0.55) / (size * 0.45 - inset)) if y < size - inset else False

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        if not inside(px, py, 0):
            return (0, 0, 0, 0)
        if not inside(px, py, 6):
            return edge + (255,)
        if (x, y) in marks:
            return (255, 255, 255, 255)
        return mb.mix(light, deep, py / size) + (255,)

    return mb.rgba_png(size, size, pixel), None


def badge_colours(k):
    # Twelve hues around the wheel, each badge its own.
    hue = (k - 1) / BADGE_COUNT
    def rgb(h, s, v):
        i = int(h * 6) % 6
        f = h * 6 - int(h * 6)
        p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
        r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
        return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))
    return rgb(hue, 0.45, 0.98), rgb(hue, 0.75, 0.78), rgb(hue, 0.85, 0.45)


def sprites():
    out = {
        "ranking_icon_1": disc(96, "#ffe27a", "#e0a91a", "#9a6a08", 1, 10),
        "ranking_icon_2": disc(96, "#f2f4f8", "#aab2c0", "#6a7282", 2, 10),
        "ranking_icon_3": disc(96, "#f3c39a", "#c27a45", "#7e4620", 3, 10),
        "team_icon_green": disc(40, "#8be28b", "#2f9e3a", "#1d6a26"),
        "team_icon_grey": disc(40, "#d8d8d8", "#9a9a9a", "#666666"),
        "team_badge_no": disc(160, "#e8e2d6", "#b8ae9c", "#7a705e", shape="shield"),
    }
    for k in range(1, BADGE_COUNT + 1):
        light, deep, edge = badge_colours(k)
        out["team_badge_%d" % k] = disc(160, light, deep, edge, k, 10, shape="shield")
    return out


def label(name, pos, size, font, color=NAME_BROWN, literal="", anchor=None, align="MiddleCenter", outline=None,
          shadow=None, rich=False, active=True):
    comps = text(font, color, literal=literal, outline=outline, shadow=shadow)
    comps[0]["alignment"] = align
    if rich:
        comps[0]["richText"] = True
    return node(name, rect(pos, size, anchor), comps, active=active)


def place(x):
    return node("Rank", rect((x, 0), (120, 120)), None, [
        node("Img_Rank", rect((0, 0), (96, 96)), [image(WHITE, "ranking_icon_1")]),
        label("Txt_Rank", (0, 0), (120, 90), 56, "#a0522d", "4", active=False)])


def head(x, size):
    # The head widget goes in as the first child once it exists.
    return node("Tran_Head", rect((x, 0), (size, size)), [image("#e9d7b8")])


def endless(x):
    return node("Tran_EndlessModeScore", rect((x, 0), (180, 70)), None, [
        node("Img_ScoreBg", rect((0, 0), (180, 70)), [image("#f6c36a")]),
        node("Img_MyScoreBg", rect((0, 0), (180, 70)), [image("#8fd0ff")], active=False),
        label("Txt_EndlessModeScore", (0, 0), (170, 64), 40, "#ffffff", "0", outline="#7a4a10")], active=False)


def my_team_member():
    return widget("Sol_TeamMyTeamMember", (1080, 232), [
        node("Img_Bg", rect((0, 0), (1040, 212)), [image(ROW_BG)]),
        node("Tran_My", rect((0, 0), (1040, 212)), [image("#ffe9a8")], active=False),
        place(-440),
        head(-300, 150),
        node("Img_Online", rect((-240, -55), (40, 40)), [image(WHITE, "team_icon_grey")]),
        node("Center", rect((-20, 0), (360, 200)), None, [
            node("Tran_Member", rect((0, 20), (360, 80)), None, [
                label("Txt_MemberName", (0, 0), (360, 80), 44, NAME_BROWN, outline="#5a2a08", shadow="#5a2a08")]),
            node("Tran_Captain", rect((0, -50), (160, 50)), [image("#e07a30")], [
                label("Txt_Captain", (0, 0), (150, 46), 32, "#ffffff", None)], active=False)]),
        endless(250),
        node("Help", rect((250, -70), (180, 60)), None, [
            label("Txt_Helps", (0, 0), (180, 60), 40, "#3b7dd8", "0")]),
        node("Levels", rect((430, 0), (150, 100)), [image("#f2c230")], [
            label("Txt_Levels", (0, 0), (140, 90), 48, "#ffffff", "0", outline="#8a5a10")])],
        components=[image(CLEAR), {"type": "Button"}])


def other_member(name, help_counts):
    children = [node("Img_Bg", rect((0, 0), (900, 165)), [image(ROW_BG)]), place(-380), head(-260, 130),
                node("Center", rect((-20, 0), (320, 160)), None, [
                    label("Txt_MemberName", (0, 15), (320, 70), 40, "#910207", outline="#5a2a08", shadow="#5a2a08"),
                    node("Tran_Captain", rect((0, -45), (150, 44)), [image("#e07a30")], [
                        label("Txt_Captain", (0, 0), (140, 40), 30, "#ffffff", None)], active=False)])]
    if help_counts:
        children.append(label("Txt_Help", (330, 0), (180, 80), 44, "#3b7dd8", "0"))
    else:
        children += [endless(220), label("Txt_Level", (370, 0), (120, 80), 44, "#b7420e", "0")]
    return captain_key(widget(name, (920, 175), children))


def captain_key(tree):
    for c in tree["root"]["children"]:
        if c["name"] == "Center":
            for part in c["children"]:
                if part["name"] == "Tran_Captain":
                    part["children"][0]["components"].append({"type": "Localization", "LocalizationKey": "team_captain"})
    return tree


def listing(name, height, extra):
    return widget(name, (1080, height), [
        extra,
        node("Badge", rect((-410, 0), (150, 150)), None, [node("Img_Badge", rect((0, 0), (150, 150)),
                                                                [image(WHITE, "team_badge_1")])]),
        label("Txt_TeamName", (-60, 30), (480, 80), 46, NAME_BROWN, align="MiddleLeft"),
        label("Txt_Member", (-60, -40), (480, 60), 40, "#6a4a2a", "0/50", align="MiddleLeft", rich=True),
        node("Btn_Join", rect((380, 0), (220, 110)), [image("#4caf50"), {"type": "Button"}], [
            node("Txt_Join", rect((0, 0), (210, 100)), text(44, "#ffffff", key="team_join", outline="#2a6a2a"))]),
        node("Btn_Check", rect((380, 0), (220, 110)), [image("#b8ae9c"), {"type": "Button"}], [
            node("Txt_Check", rect((0, 0), (210, 100)), text(40, "#ffffff", key="team_waiting"))], active=False)])


def team_point():
    fitter = {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}
    prefix = label("Txt_PreFix", (0, 0), (200, 60), 40, "#6a4a2a", align="MiddleLeft")
    prefix["rect"].update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5]})
    prefix["components"].append(fitter)
    point = label("Txt_Point", (10, 0), (100, 60), 40, "#c0a080", "........................................",
                  align="MiddleCenter")
    point["rect"].update({"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5]})
    point["components"][0].update({"wrap": True, "verticalOverflow": "Truncate"})
    prefix["children"] = [point]
    suffix = label("Txt_Suffix", (0, 0), (100, 60), 40, "#b7420e", align="MiddleRight")
    suffix["rect"].update({"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5]})
    suffix["components"].append(fitter)
    return widget("Sol_Team_Point", (850, 60), [prefix, suffix])


LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("team_captain", "队长", "Captain"),
    ("team_join", "加入", "Join"),
    ("team_waiting", "审核中", "Waiting"),
]


def main():
    templates = {
        "Sol_TeamMyTeamMember": captain_key(my_team_member()),
        "Sol_TeamMember": other_member("Sol_TeamMember", False),
        "Sol_TeamMember_Help": other_member("Sol_TeamMember_Help", True),
        "Sol_TeamRecommendTeam": listing("Sol_TeamRecommendTeam", 232,
                                         node("Img_BgLight", rect((0, 0), (1040, 212)), [image(ROW_BG)])),
        "Sol_TeamSearchTeam": listing("Sol_TeamSearchTeam", 202,
                                      node("Img_Frame", rect((0, 0), (1040, 192)), [image(ROW_BG)])),
        "Sol_Team_Point": team_point(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, drawn in sprites().items():
        mb.write_look_sprite(name, drawn)
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

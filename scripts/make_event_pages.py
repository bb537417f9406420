#!/usr/bin/env python3
"""Writes the templates of the ranking-event pages and rows under assets/ui/templates/ and their plain
sprites (row backgrounds, place gifts) under assets/ui/sprites/. Plain authored shapes and colours;
the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget = mb.node, mb.rect, mb.image, mb.text, mb.widget
WHITE, CLEAR = mb.WHITE, mb.CLEAR
NAME_BROWN = "#913207"
ROW_W, ROW_H = 1080, 223


def label(name, pos, size, font, color=NAME_BROWN, literal="", align="MiddleCenter", outline=None, shadow=None,
          rich=False, active=True):
    comps = text(font, color, literal=literal, outline=outline, shadow=shadow)
    comps[0]["alignment"] = align
    if rich:
        comps[0]["richText"] = True
    return node(name, rect(pos, size), comps, active=active)


def clips(*named):
    return {"type": "Animation", "playAutomatically": False,
            "clips": [{"name": n, "length": length, "loop": loop} for n, length, loop in named]}


def rank_row(name, extra):
    """A room member's row: the shared parts of every ranking row, then the row's own (extra)."""
    item = node("Btn_Item", rect((0, 0), (1040, 210)), [image(CLEAR), {"type": "Button"}], [
        node("Img_BgLight ", rect((0, 0), (1040, 210)), [mb.look_image("list_bg_w")]),
        node("Tran_My", rect((0, 0), (1040, 210)), [mb.look_image("list_bg_g")], active=False),
        node("Rank", rect((-440, 0), (120, 120)), None, [
            node("Img_Rank", rect((0, 0), (104, 104)), [image(WHITE, "ranking_icon_1")]),
            label("Txt_Rank", (0, 0), (130, 90), 60, "#a0522d", "4", active=False)]),
        node("Tran_Head", rect((-295, 0), (150, 150))),
        node("Center", rect((-20, 0), (380, 200)), None, [
            node("Tran_Player", rect((0, 35), (380, 80)), None, [
                label("Txt_PlayerName", (0, 0), (380, 80), 44, NAME_BROWN, align="MiddleLeft", outline="#5a2a08",
                      shadow="#5a2a08", rich=True)]),
            node("Tran_Team", rect((0, -45), (380, 70)), None, [
                node("Tran_Badge", rect((-158, 0), (64, 64)), None, [
                    node("Img_Badge", rect((0, 0), (64, 64)), [image(WHITE, "team_badge_no")])]),
                label("Txt_TeamName", (40, 0), (300, 60), 34, "#a66a2f", align="MiddleLeft", outline="#5a2a08",
                      shadow="#5a2a08", rich=True)])]),
        node("Score", rect((250, 0), (190, 90)), [mb.look_image("rank_score_bg")], [
            label("Txt_Score", (0, 0), (180, 84), 48, "#ffffff", "0", outline="#7a4a10")])] + extra)
    ani = node("Tran_Ani", rect(stretch=True),
               [clips(("Sol_MedalActivityRank_Tran_Ani_Ani", 0.3, False),
                      ("Sol_MedalActivityRank_Tran_Ani_breath_Ani", 1.0, True))],
               [item, node("Tran_Tips", rect((0, 0), (10, 10)))])
    return widget(name, (ROW_W, ROW_H), [ani])


def medal_row():
    return rank_row("Sol_MedalActivityRank", [
        node("Img_Gift", rect((430, 0), (200, 200)), [image(WHITE, "common_gift1")]),
        node("Btn_Box", rect((430, 0), (150, 150)), [image(CLEAR), {"type": "Button"}])])


def gift(size, body, lid, ribbon):
    """A gift box seen from the front: a body, a wider lid and a ribbon across both."""
    body, lid, ribbon = mb.rgb_of(body), mb.rgb_of(lid), mb.rgb_of(ribbon)
    s = size

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        inside_body = 0.16 * s < px < 0.84 * s and 0.42 * s < py < 0.92 * s
        inside_lid = 0.1 * s < px < 0.9 * s and 0.28 * s < py < 0.44 * s
        bow = ((px - 0.38 * s) ** 2 + (py - 0.2 * s) ** 2 < (0.1 * s) ** 2 or
               (px - 0.62 * s) ** 2 + (py - 0.2 * s) ** 2 < (0.1 * s) ** 2)
        band = abs(px - 0.5 * s) < 0.07 * s and 0.28 * s < py < 0.92 * s
        if band or (bow and not inside_lid):
            return ribbon + (255,)
        if inside_lid:
            return lid + (255,)
        if inside_body:
            shade = 1.0 - 0.25 * (py - 0.42 * s) / (0.5 * s)
            return tuple(int(c * shade) for c in body) + (255,)
        return (0, 0, 0, 0)

    return mb.rgba_png(s, s, pixel), None


# Row backgrounds: (width, height, top, bottom, edge, radius).
PANELS = {
    "list_bg_w": (120, 120, "#fffaf0", "#f6e7c8", "#d2b27a", 36),
    "list_bg_g": (120, 120, "#fff3a8", "#f5c542", "#b07a14", 36),
    "rank_score_bg": (96, 64, "#f7c978", "#e7a040", "#9a5a14", 30),
}
GIFTS = {
    "common_gift1": (200, "#6fb3ff", "#4a86d8", "#ffe066"),
    "common_gift2": (200, "#7ed67a", "#4aa646", "#ffe066"),
    "common_gift3": (200, "#c48cf0", "#9a5cd0", "#ffe066"),
    "common_gift4": (200, "#ff7a7a", "#d83a3a", "#ffe066"),
}


def main():
    templates = {
        "Sol_MedalActivityRank": medal_row(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, (w, h, top, bottom, edge, radius) in PANELS.items():
        mb.write_look_sprite(name, mb.panel(w, h, radius, top, bottom, edge))
    for name, (size, body, lid, ribbon) in GIFTS.items():
        mb.write_look_sprite(name, gift(size, body, lid, ribbon))


if __name__ == "__main__":
    main()

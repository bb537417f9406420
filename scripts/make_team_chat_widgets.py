#!/usr/bin/env python3
"""Writes the team chat's row widgets under assets/ui/templates/: the row holder Sol_TeamChatPar and
its five children (words, life request, join request, team event, battle-pass gift box), the gold
skeleton object spine_ui_team_gold_2, and the life row's animator controller under assets/anim/. Plain shapes and the shipped sprites; the same bytes
on every run."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEMPLATES = os.path.join(ROOT, "assets", "ui", "templates")
ANIM = os.path.join(ROOT, "assets", "anim")

CREAM = "#fffaea"
BROWN = "#6b3a1f"
RED = "#B83D2B"
DARK = "#8a5232"  # tints the light frame sprite: cream names and texts read on it
DARK_MINE = "#6f4a8a"
SOFT = "#f3d9b0"
WIDTH = 1040
LIFE = "Center/Tran_Ani/bg/Content"


def rect(pos=(0, 0), size=(100, 100), anchor=None, pivot=None):
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"], r["anchorMax"] = list(anchor[0]), list(anchor[1])
    if pivot:
        r["pivot"] = list(pivot)
    return r


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(color="#ffffff", sprite=None, sliced=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
        if sliced:
            c["imageType"] = "Sliced"
    return c


def text(size, color, align="MiddleLeft", value="", rich=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if not rich:
        c["richText"] = False
    return c


def outlined(size, color, align="MiddleLeft"):
    return [text(size, color, align), {"type": "Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]},
            {"type": "Outline", "effectColor": "#5a2a10", "effectDistance": [2, 2]}]


def label(key, size, color, align="MiddleCenter"):
    return [text(size, color, align), {"type": "Localization", "LocalizationKey": key}]


def button(name, r, color, key, children=()):
    """A green button, or a plain one in the colour given."""
    look = image("#ffffff", "btn_green") if color == "green" else image(color)
    return node(name, r, [look, {"type": "Button"}],
                [node("Txt_Label", rect((0, 0), (0, 0), ((0, 0), (1, 1))), label(key, 34, "#ffffff"))] +
                list(children))


def top_left(pos, size):
    return rect(pos, size, ((0, 1), (0, 1)), (0, 1))


def write(name, root, folder=TEMPLATES, suffix=".tmpl.json", wrap=True):
    path = os.path.join(folder, name + suffix)
    data = {"format": 1, "root": root} if wrap else root
    with open(path, "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False, indent=1)
        out.write("\n")


def half(side):
    """One side of a words row: the head at the edge, the bubble beside it."""
    mine = side == "My"
    head_x = WIDTH / 2 - 80 if mine else -WIDTH / 2 + 80
    bubble_x = WIDTH / 2 - 170 if mine else -WIDTH / 2 + 170
    pivot = (1, 1) if mine else (0, 1)
    color = DARK_MINE if mine else DARK
    content = node("Content", rect((0, 0), (-40, -30), ((0, 0), (1, 1))), children=[
        node("Txt_%sName" % side, top_left((10, -10), (420, 50)), [text(34, CREAM, "MiddleLeft")]),
        node("Txt_%sTime" % side, rect((-10, -10), (220, 50), ((1, 1), (1, 1)), (1, 1)),
             [text(26, SOFT, "MiddleRight")]),
        node("Txt_%sMessage" % side, top_left((10, -80), (660, 40)),
             [text(34, "#ffffff", "UpperLeft"), {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
    ])
    name_plate = image(color, "team_tips_bubble", True)
    bubble = node("Tran_%sBg" % side, rect((bubble_x, -10), (720, 244), ((0.5, 1), (0.5, 1)), pivot),
                  [name_plate], [content])
    head = node("Tran_Head_%s" % ("Me" if mine else "Other"),
                rect((head_x, -80), (130, 130), ((0.5, 1), (0.5, 1))),
                [image("#d9b27c", "award_head_frame", True)])
    return node("Tran_" + side, rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[bubble, head])


def words():
    # Fills its holder, which the list sizes to the message, so the bubble starts at the row's top.
    return node("Sol_TeamChatChat", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[half("Other"), half("My")])


def card(height, children):
    """The centred card most rows draw on."""
    return node("Center", rect((0, 0), (WIDTH, height)), children=children)


def progress(name, value_name, parent):
    """A life slider; its fill is referred to by its path from the template's root."""
    fill = node("Fill", rect((0, 0), (0, 0), ((0, 0), (1, 1)), (0, 0.5)), [image("#7bd04a")])
    return node(name, rect((0, -40), (420, 44), ((0.5, 0.5), (0.5, 0.5))),
                [image("#5a3a22"), {"type": "Slider", "value": 0, "fillRect": {"ref": parent + "/" + name + "/Fill"}}],
                [fill, node(value_name, rect((0, 0), (0, 0), ((0, 0), (1, 1))), [text(30, "#ffffff", "MiddleCenter")])])


def life():
    other = node("Tran_OtherLife", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[
        node("Img_Energy", rect((-300, -55), (70, 70)), [image("#ffffff", "icon_energy")]),
        progress("Sld_OtherLifeProgress", "Txt_OtherLifeProgress", LIFE + "/Tran_OtherLife"),
        button("Btn_Help", rect((330, -30), (220, 96)), "green", "team_help", [
            node("Tran_HelpCan", rect((0, 0), (0, 0), ((0, 0), (1, 1)))),
            node("Tran_HelpCancel", rect((0, 0), (0, 0), ((0, 0), (1, 1))), [image("#00000066")], active=False),
        ]),
        node("Tran_Spine_Gold", rect((330, 40), (100, 100))),
    ])
    mine = node("Tran_MyLife", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[
        node("Img_Energy", rect((-300, -55), (70, 70)), [image("#ffffff", "icon_energy")]),
        progress("Sld_MyLifeProgress", "Txt_MyLifeProgress", LIFE + "/Tran_MyLife"),
    ], active=False)
    content = node("Content", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[
        node("Txt_Name", rect((-130, 50), (640, 50)), [text(34, CREAM, "MiddleLeft")]),
        node("Txt_Ask", rect((-130, 5), (640, 40)), label("team_ask_life", 26, SOFT, "MiddleLeft")),
        other, mine])
    bg = node("bg", rect((0, 0), (960, 220)), [image(DARK, "frame_com2_bg1", True)], [content])
    ani = node("Tran_Ani", rect((0, 0), (960, 220)), [{"type": "Animator", "controller": "Sol_TeamChatLife_Controller"}],
               [bg])
    return node("Sol_TeamChatLife", rect((0, 0), (WIDTH, 240)), children=[card(240, [ani])])


def request_join():
    content = node("Content", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[
        node("Txt_Name", rect((-180, 40), (520, 56)), outlined(36, RED)),
        node("Txt_LevelsTitle", rect((-320, -30), (240, 44)), label("team_level", 28, "#9a7b5c", "MiddleLeft")),
        node("Txt_Levels", rect((-120, -30), (160, 44)), [text(30, BROWN, "MiddleLeft")]),
        node("Btns", rect((280, 0), (380, 120)), children=[
            button("Btn_Refuse", rect((-95, 0), (170, 90)), "#c8503a", "team_refuse"),
            button("Btn_Agree", rect((95, 0), (170, 90)), "green", "team_agree"),
        ]),
    ])
    bg = node("bg", rect((0, 0), (960, 200)), [image("#ffffff", "frame_com2_bg1", True)], [content])
    return node("Sol_TeamChatRequestJoin", rect((0, 0), (WIDTH, 220)), children=[card(220, [bg])])


def event():
    content = node("Content", rect((0, 0), (0, 0), ((0, 0), (1, 1))), children=[
        node("Txt_Name", rect((0, 30), (900, 56)), outlined(36, RED, "MiddleCenter")),
        node("Txt_Tips", rect((0, -30), (900, 50)), [text(30, BROWN, "MiddleCenter")]),
        node("Txt_Tips2", rect((0, 0), (900, 120)), [text(32, BROWN, "MiddleCenter", rich=True)], active=False),
    ])
    bg = node("Tran_Bg", rect((0, 0), (1010, 190)), [image("#f3e2c0", "frame_com2_bg1", True)], [content])
    return node("Sol_TeamChatJoinAndLeaveTeam", rect((0, 0), (WIDTH, 210)), children=[card(210, [bg])])


def gift():
    center = card(260, [
        node("Img_Bg", rect((0, 0), (960, 240)), [image(DARK, "frame_com2_bg1", True)]),
        node("Img_Box", rect((-330, 0), (150, 150)), [image("#ffffff", "award_pack_bg_single", True)]),
        node("Tran_Pos", rect((-40, 26), (420, 120)), children=[
            node("Txt_Name", rect((0, 20), (420, 50)), [text(34, CREAM, "MiddleLeft")]),
            node("Txt_Shared", rect((0, -30), (420, 40)), label("team_pass_gift", 26, SOFT, "MiddleLeft")),
        ]),
        node("Tran_Gold", rect((-40, -60), (300, 60)), children=[
            node("Img_Gold", rect((-120, 0), (56, 56)), [image("#ffffff", "icon_gold")]),
            node("Txt_Gold", rect((20, 0), (200, 56)), [text(34, "#ffffff", "MiddleLeft")]),
        ]),
        node("Tran_CanClaim", rect((320, 0), (220, 96)), children=[
            button("Btn_Claim", rect((0, 0), (220, 96)), "green", "team_claim"),
        ]),
        node("Tran_Borad", rect((320, 0), (240, 96)), [image("#c8b89a", "team_tips_button", True)], [
            node("Txt_Claimed", rect((0, 0), (0, 0), ((0, 0), (1, 1))), label("team_claimed", 30, "#ffffff")),
            node("Tran_PassAwardFxPar", rect((0, 0), (10, 10))),
            node("Tran_PassAwardFlowLight", rect((0, 0), (10, 10))),
        ], active=False),
        node("Tran_Spine_Gold", rect((320, 60), (100, 100))),
    ])
    return node("Sol_TeamChatBattlePassGift", rect((0, 0), (WIDTH, 260)), children=[center])


def holder():
    return node("Sol_TeamChatPar", rect((0, 0), (WIDTH, 300)), children=[
        node("Tran_SolPar", rect((0, 0), (0, 0), ((0, 0), (1, 1)))),
    ])


def gold_spine():
    return node("spine_ui_team_gold_2", rect((0, 0), (200, 200)),
                [{"type": "SkeletonGraphic", "skeletonData": "Team_Gold", "animationName": "breath", "loop": False}])


def controller():
    return {"name": "Sol_TeamChatLife_Controller", "default": "idle", "states": [
        {"name": "idle", "length": 1.0, "loop": True, "events": []},
        {"name": "Tran_Ani_click_left_Anim", "length": 0.4, "loop": False, "events": []},
        {"name": "Tran_Ani_click_right_Anim", "length": 0.4, "loop": False, "events": []},
    ]}


def main():
    for make in (holder, words, life, request_join, event, gift, gold_spine):
        root = make()
        write(root["name"], root)
    write("Sol_TeamChatLife_Controller", controller(), ANIM, ".json", wrap=False)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the templates of the ranking-event pages and rows under assets/ui/templates/ and their plain
sprites (row backgrounds, place gifts) under assets/ui/sprites/. Plain authored shapes and colours;
the same bytes on every run."""

import copy
import json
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
        node("Img_Gift", rect((440, 0), (180, 180)), [image(WHITE, "common_gift1")]),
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


def shipped(name, pos, scale=None):
    """A shipped widget template's tree, placed at pos: the page holds it as a ready child."""
    with open(os.path.join(mb.ASSETS, "ui", "templates", name + ".tmpl.json"), encoding="utf-8") as f:
        tree = copy.deepcopy(json.load(f)["root"])
    tree["rect"] = dict(tree.get("rect", {}), anchoredPosition=list(pos))
    return tree


def keyed(name, pos, size, font, key, color="#ffffff", outline=None):
    return node(name, rect(pos, size), text(font, color, key=key, outline=outline))


def round_button(name, pos, size, colour, mark, font=56):
    return node(name, rect(pos, size), [image(WHITE, colour)], [
        node("Txt_" + name[4:], rect((0, 0), size), text(font, "#ffffff", literal=mark, outline="#6a2a08"))]) | {
        "components": [image(WHITE, colour), {"type": "Button"}]}


def standings_scroll(height, y):
    path = "SafePanel/Mask/Tran_Scroll"
    content = node("Tran_ListItemPar", dict(rect((0, 0), (ROW_W, 0), anchor=(0.5, 1)), pivot=[0.5, 1]))
    # The list measures its floating row's slot from its own origin: the view's pivot is its top edge,
    # where the content starts.
    scroll = node("Tran_Scroll", dict(rect(stretch=True), pivot=[0.5, 1]), [
        image(CLEAR),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": path + "/Tran_ListItemPar"}}], [content])
    return node("Mask", dict(rect((0, y), (ROW_W, height), anchor=(0.5, 1)), pivot=[0.5, 1]),
                [image(CLEAR), {"type": "RectMask2D"}], [scroll])


def left_time(pos, key=None):
    time = (keyed("Txt_LeftTime", (40, 0), (400, 80), 46, key, outline="#3a2a6a") if key else
            label("Txt_LeftTime", (40, 0), (400, 80), 46, "#ffffff", "00:00:00", outline="#3a2a6a"))
    return node("LeftTime", rect(pos, (520, 90)), [mb.look_image("rank_time_bg")], [
        node("Tran_Clock", rect((-200, 0), (64, 64)), children=[shipped("Sol_Clock_Yellow", (0, 0))]), time])


def medal_rank_page():
    row = copy.deepcopy(medal_row()["root"])
    row["rect"] = rect((0, 0), (ROW_W, ROW_H))
    top = node("Tran_Top", dict(rect((0, 0), (ROW_W, 420), anchor=(0.5, 1)), pivot=[0.5, 1]), None, [
        node("Img_TopBg", rect((0, 0), (ROW_W, 420)), [mb.look_image("rank_top_bg")]),
        keyed("Txt_Title", (0, 90), (780, 110), 72, "medalactivity_rank_title", outline="#6a2a08"),
        round_button("Btn_Close", (455, 140), (120, 120), "rank_close", "×", 72),
        round_button("Btn_Question", (-455, 140), (110, 110), "rank_question", "?", 64),
        left_time((0, -40)),
        node("Tran_Loading", rect((0, -150), (160, 60)), children=[shipped("Sol_Loading", (0, 0))], active=False)])
    return mb.page("Page_MedalActivityRank", [mb.safe([
        node("Img_Bg", rect(stretch=True), [image("#5b3f9e")]),
        standings_scroll(1500, -420),
        top,
        node("Tran_SelfRanker", dict(rect((0, 140), (ROW_W, ROW_H), anchor=(0.5, 0)), pivot=[0.5, 0.5]),
             children=[row]),
        node("Tran_Mask", rect(stretch=True), [image(CLEAR)], active=False),
        node("Tran_TeamInfoTips", rect((0, 0), (10, 10)), children=[shipped("Sol_TeamInfoTips", (0, 0))])])])


def wide_button(name, pos, colour, key):
    return node(name, rect(pos, (420, 150)), [mb.look_image(colour), {"type": "Button"}], [
        keyed("Txt_" + name[4:], (0, 0), (400, 130), 60, key, outline="#2a4a10")])


def medal_award_page():
    top = node("Tran_Top", dict(rect((0, 0), (ROW_W, 560), anchor=(0.5, 1)), pivot=[0.5, 1]), None, [
        node("Img_TopBg", rect((0, 0), (ROW_W, 560)), [mb.look_image("rank_top_bg")]),
        keyed("Txt_Title", (0, 180), (780, 110), 64, "medalactivity_award_title", outline="#6a2a08"),
        left_time((0, 80), "key_finished"),
        node("Tran_CannotClaim", rect((0, 0), (ROW_W, 560)), children=[
            round_button("Btn_Close", (455, 200), (120, 120), "rank_close", "×", 72)]),
        node("Tran_CanClaim", rect((0, -110), (ROW_W, 220)), children=[
            node("Rank", rect((-250, 0), (360, 180)), [mb.look_image("rank_time_bg")], [
                keyed("Txt_RankTitle", (0, 45), (340, 60), 40, "medalactivity_my_rank"),
                label("Txt_Rank", (0, -30), (340, 100), 80, "#ffe066", "#0", outline="#3a2a6a")]),
            node("Reward", rect((250, 0), (360, 180)), [mb.look_image("rank_time_bg")], [
                node("Img_NoReward", rect((0, 0), (340, 160)), children=[
                    keyed("Txt_NoReward", (0, 0), (340, 100), 44, "medalactivity_no_award", color="#d8d0f0")]),
                node("Tran_Box", rect((0, 0), (200, 200)))])], active=False),
        node("Tran_Loading", rect((0, -110), (160, 60)), children=[shipped("Sol_Loading", (0, 0))])])
    bottom = node("Tran_Bottom", dict(rect((0, 0), (ROW_W, 240), anchor=(0.5, 0)), pivot=[0.5, 0]),
                  [image("#3a2a6acc")], [
        node("Btns", rect((0, 0), (ROW_W, 200)), children=[
            wide_button("Btn_Claim", (0, 0), "rank_claim", "common_claim"),
            wide_button("Btn_Continue", (0, 0), "rank_continue", "medalactivity_continue")])], active=False)
    return mb.page("Page_MedalActivityRankAward", [mb.safe([
        node("Img_Bg", rect(stretch=True), [image("#5b3f9e")]),
        standings_scroll(1360, -560),
        top,
        bottom,
        node("Tran_TeamInfoTips", rect((0, 0), (10, 10)), children=[shipped("Sol_TeamInfoTips", (0, 0))])])])


def medal_open_page():
    frame = node("Frame", rect((0, 0), (920, 1280)), [mb.look_image("rank_top_bg")], [
        keyed("Txt_Title", (0, 540), (700, 110), 72, "medalactivity_rank_title", outline="#6a2a08"),
        node("Mask", rect((0, 170), (820, 560)), [image("#4a3488"), {"type": "RectMask2D"}], [
            node("Tran_Spine", rect((0, 0), (10, 10)), children=[
                node("Img_Medal", rect((0, 0), (360, 360)), [image(WHITE, "ranking_icon_1")])]),
            node("Tran_Effect", rect((0, 0), (10, 10)))]),
        keyed("Txt_Des", (0, -200), (800, 160), 44, "medalactivity_open_des"),
        left_time((0, -360)),
        round_button("Btn_Close", (420, 600), (120, 120), "rank_close", "×", 72),
        node("Btn_Goto", rect((0, -520), (460, 150)), [mb.look_image("rank_claim"), {"type": "Button"}], [
            keyed("Txt_Price", (0, 0), (440, 130), 60, "medalactivity_go", outline="#2a4a10")])])
    return mb.page("Page_MedalActivityOpen", [mb.safe([node("Tran_Content", rect(stretch=True), children=[frame])])])


def endless_row():
    return rank_row("Sol_EndlessModeActivityRank", [
        dict(node("Tran_Box", rect((425, 0), (200, 210)), children=[shipped("Sol_Award_EndlessMode", (0, 0))]),
             transform={"scale": [0.85, 0.85, 1]})])


def loading(pos, lead=False):
    """The loading holder; with lead its spinner is child 1 behind a plain first child."""
    first = [node("Img_LoadingBg", rect((0, 0), (10, 10)))] if lead else []
    return node("Tran_Loading", rect(pos, (160, 60)), children=first + [shipped("Sol_Loading", (0, 0))])


def endless_left_time(pos, key=None):
    block = left_time(pos, key)
    block["name"] = "Tran_LeftTime"
    return block


def endless_rank_page():
    row = copy.deepcopy(endless_row()["root"])
    row["rect"] = rect((0, 0), (ROW_W, ROW_H))
    top = node("Tran_Top", dict(rect((0, 0), (ROW_W, 420), anchor=(0.5, 1)), pivot=[0.5, 1]), None, [
        node("bg", rect((0, 0), (ROW_W, 420)), [mb.look_image("endless_top_bg")], [
            node("Tran_FxCrown", rect((0, 150), (10, 10))),
            node("Tran_FxGold1", rect((-380, 60), (10, 10))),
            node("Tran_FxGold2", rect((380, 60), (10, 10)))]),
        keyed("Txt_Title", (0, 90), (780, 110), 72, "endlessmode_rank_title", outline="#1a3a6a"),
        round_button("Btn_Close", (455, 140), (120, 120), "rank_close", "×", 72),
        endless_left_time((0, -40)),
        loading((0, -150))])
    return mb.page("Page_EndlessModeActivityRank", [mb.safe([
        node("Img_Bg", rect(stretch=True), [image("#2f5fa8")]),
        standings_scroll(1500, -420),
        top,
        node("Tran_SelfRanker", dict(rect((0, 140), (ROW_W, ROW_H), anchor=(0.5, 0)), pivot=[0.5, 0.5]),
             children=[row]),
        node("Tran_Mask", rect(stretch=True), [image(CLEAR)], active=False),
        node("Tran_TeamInfoTips", rect((0, 0), (10, 10)), children=[shipped("Sol_TeamInfoTips", (0, 0))])])])


def endless_award_page():
    top = node("Tran_Top", dict(rect((0, 0), (ROW_W, 560), anchor=(0.5, 1)), pivot=[0.5, 1]), None, [
        node("Img_TopBg", rect((0, 0), (ROW_W, 560)), [mb.look_image("endless_top_bg")]),
        keyed("Txt_Title", (0, 180), (780, 110), 64, "endlessmode_award_title", outline="#1a3a6a"),
        endless_left_time((0, 80), "key_finished"),
        node("Rank", rect((-250, -110), (360, 180)), [mb.look_image("rank_time_bg")], [
            keyed("Txt_RankTitle", (0, 55), (340, 56), 40, "endlessmode_my_rank"),
            label("Txt_Rank", (0, -35), (340, 96), 80, "#ffe066", "-", outline="#3a2a6a")]),
        node("Reward", rect((250, -110), (360, 180)), None, [
            node("Img_RewardBg", rect((0, 0), (360, 180)), [mb.look_image("rank_time_bg")]),
            node("Tran_Reward", rect((-80, 0), (200, 200)), children=[shipped("Sol_Award_EndlessMode", (0, 0))]),
            label("Txt_RewardCount", (100, 0), (150, 90), 56, "#ffffff", "-", outline="#3a2a6a")]),
        loading((0, -110))])
    bottom = node("Tran_Bottom", dict(rect((0, 0), (ROW_W, 240), anchor=(0.5, 0)), pivot=[0.5, 0]),
                  [image("#1a3a6acc")], [
        node("Btns", rect((0, 0), (ROW_W, 200)), children=[
            wide_button("Btn_Claim", (0, 0), "rank_claim", "common_claim"),
            wide_button("Btn_Continue", (0, 0), "rank_continue", "medalactivity_continue")])], active=False)
    return mb.page("Page_EndlessModeActivityRankAward", [mb.safe([
        node("Img_Bg", rect(stretch=True), [image("#2f5fa8")]),
        standings_scroll(1360, -560),
        top,
        bottom,
        node("Tran_TeamInfoTips", rect((0, 0), (10, 10)), children=[shipped("Sol_TeamInfoTips", (0, 0))])])])


def endless_open_page():
    content = node("content", rect((0, 0), (920, 1280)), [mb.look_image("endless_top_bg")], [
        keyed("Txt_Title", (0, 540), (700, 110), 72, "endlessmode_rank_title", outline="#1a3a6a"),
        node("Mask", rect((0, 170), (820, 560)), [image("#1a3a6a"), {"type": "RectMask2D"}], [
            node("RImg_Bg", rect((0, 0), (820, 560)), [image(WHITE, "endlessmode_open_ad")])]),
        keyed("Txt_Des", (0, -200), (800, 160), 44, "endlessmode_open_des"),
        left_time((0, -360)),
        round_button("Btn_Close", (420, 600), (120, 120), "rank_close", "×", 72),
        node("Btn_Goto", rect((0, -520), (460, 150)), [mb.look_image("rank_claim"), {"type": "Button"}], [
            keyed("Txt_Goto", (0, 0), (440, 130), 60, "endlessmode_join", outline="#2a4a10")]),
        loading((0, -520), lead=True)])
    return mb.page("Page_EndlessModeActivityOpen", [mb.safe([content])])


def check_mark(size):
    """A green round tick."""
    def pixel(x, y):
        px, py = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
        if px * px + py * py > 0.25:
            return (0, 0, 0, 0)
        # The tick: two strokes, down-right then up-right (y grows downwards).
        def near(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 < 0.065 ** 2
        if near(-0.24, 0.0, -0.06, 0.18) or near(-0.06, 0.18, 0.26, -0.16):
            return (255, 255, 255, 255)
        return (70, 190, 80, 255)
    return mb.rgba_png(size, size, pixel), None


def open_picture(w, h):
    """The race's picture: a night sky over a road of level tiles climbing to a crown."""
    import math

    def pixel(x, y):
        px, py = (x + 0.5) / w, (y + 0.5) / h
        sky = (int(30 + 40 * py), int(60 + 60 * py), int(140 + 60 * py))
        for i in range(6):
            cx, cy = 0.15 + 0.14 * i, 0.9 - 0.12 * i
            if abs(px - cx) < 0.055 and abs(py - cy) < 0.035:
                return (255, 214 - 12 * i, 90, 255)
        dx, dy = px - 0.86, py - 0.17
        if dy > -0.02 and dy < 0.07 and abs(dx) < 0.09:
            return (255, 200, 40, 255)
        if dy <= -0.02 and dy > -0.09 and abs(dx) < 0.09 and math.cos(dx * 105) > 0.2:
            return (255, 200, 40, 255)
        if (x * 7919 + y * 104729) % 997 == 0:
            return (255, 255, 255, 255)
        return sky + (255,)

    return mb.rgba_png(w, h, pixel), None


TREASURE_ROW_W, TREASURE_ROW_H = 940, 230


def treasure_row():
    """One step of the endless treasure: three slot backgrounds, the awards, the buy button and lock."""
    layout = {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter",
              "childControlWidth": False, "childControlHeight": False, "childForceExpandWidth": False,
              "childForceExpandHeight": False}
    button = node("Img_BtnBg", rect((300, 0), (420, 200)), [mb.look_image("treasure_btn_bg")], [
        node("Btn_Buy", rect((0, 0), (380, 170)), [mb.look_image("rank_claim"), {"type": "Button"}], [
            label("Txt_Price", (0, 0), (360, 150), 80, "#ffffff", "0.99", outline="#2a4a10")]),
        node("Tran_Lock", rect((0, 0), (200, 200)))])
    button["transform"] = {"scale": [0.55, 0.55, 1]}
    ani = node("Tran_Ani", rect(stretch=True), None, [
        node("Img_Bg1", rect((0, 0), (TREASURE_ROW_W, 220)), [mb.look_image("treasure_row_1")]),
        node("Img_Bg2", rect((0, 0), (TREASURE_ROW_W, 220)), [mb.look_image("treasure_row_2")]),
        node("Img_Bg3", rect((0, 0), (TREASURE_ROW_W, 220)), [mb.look_image("treasure_row_3")]),
        node("Img_Light", rect((-120, 0), (640, 200)), [mb.look_image("treasure_light")]),
        node("Tran_Items", rect((-120, 0), (640, 220)), [layout], [
            shipped("Sol_Award_EndlessTreasure", (0, 0)), shipped("Sol_Award_EndlessTreasure", (0, 0)),
            shipped("Sol_Award_EndlessTreasure", (0, 0))]),
        button,
        node("Img_Check", rect((300, 0), (150, 150)), [image(WHITE, "treasure_check")], active=False),
        node("Txt_Completed", rect((-120, 0), (600, 120)),
             text(64, "#ffffff", key="endlesstreasure_completed", outline="#6a4a10"), active=False)])
    return widget("Sol_EndlessTreasureItem", (TREASURE_ROW_W, TREASURE_ROW_H), [ani])


def endless_treasure_page():
    row = copy.deepcopy(treasure_row()["root"])
    row["rect"] = rect((0, 0), (TREASURE_ROW_W, TREASURE_ROW_H))
    slots = [node("Tran_Item%d" % (k + 1), rect((0, 260 - 250 * k), (TREASURE_ROW_W, TREASURE_ROW_H)),
                  children=[copy.deepcopy(row)]) for k in range(3)]
    center = node("Tran_Center", rect((0, 0), (1000, 1200)), None, [
        keyed("Txt_Title", (0, 520), (760, 120), 76, "endlesstreasure_title", outline="#6a2a08")] + slots + [
        keyed("Txt_Des", (0, -480), (900, 130), 40, "endlesstreasure_des")])
    time = label("Txt_LeftTime", (40, 0), (400, 80), 46, "#ffffff", "00:00:00", outline="#3a2a6a")
    left = node("Tran_LeftTime", rect((-60, 740), (520, 90)), [mb.look_image("rank_time_bg")], [
        node("Tran_Clock", rect((-200, 0), (64, 64)), children=[shipped("Sol_Clock_Yellow", (0, 0))]), time])
    frame = node("Tran_Ani", rect(stretch=True), None, [
        node("Anchor", rect((0, -20), (1000, 1380)), [mb.look_image("treasure_frame")], [
            node("Tran_Effect", rect((0, 0), (10, 10))), center]),
        round_button("Btn_Close", (455, 740), (120, 120), "rank_close", "×", 72),
        left,
        node("Tran_Mask", rect(stretch=True), [image(CLEAR)], active=False)])
    return mb.page("Page_EndlessTreasure", [mb.safe([frame])])


def lock_skeleton():
    # A padlock: its body and a shackle; "click" shakes it, "breath" rests, "in" opens and shrinks away.
    def shake():
        return [{"t": t, "angle": a} for t, a in [(0, 0), (0.08, -12), (0.16, 12), (0.24, -6), (0.3, 0)]]
    return {
        "name": "Treasure_Lock",
        "bones": [{"name": "root"}, {"name": "lock", "parent": "root"},
                  {"name": "shackle", "parent": "lock", "y": 60}],
        "slots": [{"name": "shackle", "bone": "shackle", "width": 90, "height": 80, "color": [0.72, 0.74, 0.8, 1]},
                  {"name": "body", "bone": "lock", "width": 150, "height": 120, "color": [0.95, 0.72, 0.2, 1]},
                  {"name": "hole", "bone": "lock", "width": 24, "height": 44, "color": [0.4, 0.24, 0.06, 1]}],
        "skins": ["default"], "events": [],
        "animations": [
            {"name": "breath", "duration": 1.0,
             "bones": {"lock": {"scale": mb.scale_track([(0, 1.0), (0.5, 1.04), (1.0, 1.0)])}}},
            {"name": "click", "duration": 0.3, "bones": {"lock": {"rotate": shake()}}},
            {"name": "in", "duration": 0.6,
             "bones": {"shackle": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.25, "x": 0, "y": 40}]},
                       "lock": {"scale": mb.scale_track([(0, 1.0), (0.25, 1.1), (0.6, 0.0)])}}},
        ],
    }


# Row backgrounds: (width, height, top, bottom, edge, radius).
PANELS = {
    "list_bg_w": (120, 120, "#fffaf0", "#f6e7c8", "#d2b27a", 36),
    "list_bg_g": (120, 120, "#ffb95a", "#e8791e", "#9a4a0a", 36),
    "rank_score_bg": (96, 64, "#f7c978", "#e7a040", "#9a5a14", 30),
    "rank_top_bg": (160, 160, "#8f6ad8", "#6a48b8", "#3a2a6a", 40),
    "rank_time_bg": (96, 64, "#4a3488", "#3a2a6a", "#2a1a4a", 30),
    "rank_close": (120, 120, "#ff9a8a", "#e2483e", "#8a1a14", 60),
    "rank_question": (110, 110, "#8fd0ff", "#3b7dd8", "#1a3a7a", 55),
    "rank_claim": (120, 120, "#b8f5a0", "#4cbf3a", "#23701a", 40),
    "rank_continue": (120, 120, "#ffd27a", "#f0a020", "#8a5010", 40),
    "endless_top_bg": (160, 160, "#6aa8f0", "#3a6ec8", "#1a3a6a", 40),
    "treasure_frame": (160, 160, "#ffd98a", "#e89a3a", "#8a4a10", 48),
    "treasure_row_1": (120, 120, "#fff2c2", "#ffd36a", "#b07a20", 36),
    "treasure_row_2": (120, 120, "#e6ddff", "#b9a4f0", "#6a4ab0", 36),
    "treasure_row_3": (120, 120, "#d8e6f4", "#a8bcd4", "#5a6e8a", 36),
    "treasure_light": (96, 96, "#fffbe8", "#fff0c0", "#f0d890", 44),
    "treasure_btn_bg": (96, 96, "#ffe7a8", "#f2c060", "#9a6a1a", 40),
}
GIFTS = {
    "common_gift1": (200, "#6fb3ff", "#4a86d8", "#ffe066"),
    "common_gift2": (200, "#7ed67a", "#4aa646", "#ffe066"),
    "common_gift3": (200, "#c48cf0", "#9a5cd0", "#ffe066"),
    "common_gift4": (200, "#ff7a7a", "#d83a3a", "#ffe066"),
}


LANGUAGE_ROWS = [
    ("medalactivity_rank_title", "勋章排行", "Medal Race"),
    ("medalactivity_award_title", "勋章赛结果", "Medal Race Results"),
    ("medalactivity_my_rank", "我的名次", "My place"),
    ("medalactivity_no_award", "本名次无奖励", "No award for this place"),
    ("medalactivity_continue", "继续", "Continue"),
    ("medalactivity_open_des", "闯关赢取勋章，与同房间的玩家比拼名次赢大奖！",
     "Win levels to earn medals and race your room for the top prizes!"),
    ("medalactivity_go", "开始", "Play"),
    ("endlessmode_rank_title", "无尽竞赛", "Endless Race"),
    ("endlessmode_award_title", "无尽竞赛结果", "Endless Race Results"),
    ("endlessmode_my_rank", "我的名次", "My place"),
    ("endlessmode_open_des", "每赢一个无尽关卡得一分，与同房间的玩家比拼名次赢大奖！",
     "Every endless level you win scores a point: race your room for the top prizes!"),
    ("endlessmode_join", "加入", "Join"),
    ("common_free", "免费", "Free"),
    ("endlesstreasure_title", "无尽宝藏", "Endless Treasure"),
    ("endlesstreasure_des", "依次领取宝藏，越往后奖励越丰厚！", "Take each treasure in turn: the further you go, the richer it gets!"),
    ("endlesstreasure_completed", "已领取", "Taken"),
    ("endlesstreasure_03", "请先领取上一个宝藏", "Take the treasure above first"),
]


def main():
    templates = {
        "Sol_MedalActivityRank": medal_row(),
        "Page_MedalActivityRank": medal_rank_page(),
        "Page_MedalActivityRankAward": medal_award_page(),
        "Page_MedalActivityOpen": medal_open_page(),
        "Sol_EndlessModeActivityRank": endless_row(),
        "Page_EndlessModeActivityRank": endless_rank_page(),
        "Page_EndlessModeActivityRankAward": endless_award_page(),
        "Page_EndlessModeActivityOpen": endless_open_page(),
        "Sol_EndlessTreasureItem": treasure_row(),
        "Page_EndlessTreasure": endless_treasure_page(),
        "spine_ui_guanqiajiemian_lock": mb.skel_template("spine_ui_guanqiajiemian_lock", "Treasure_Lock", "breath",
                                                         False, (200, 200)),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, (w, h, top, bottom, edge, radius) in PANELS.items():
        mb.write_look_sprite(name, mb.panel(w, h, radius, top, bottom, edge))
    for name, (size, body, lid, ribbon) in GIFTS.items():
        mb.write_look_sprite(name, gift(size, body, lid, ribbon))
    mb.write_look_sprite("endlessmode_open_ad", open_picture(410, 280))
    mb.write_look_sprite("treasure_check", check_mark(150))
    mb.write_json("anim", "Treasure_Lock.skel.json", lock_skeleton())
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the templates of the widgets the pages share (award items and their pack looks, the badges,
the award-page ribbon, the team bubble and the markers) under assets/ui/templates/, their animator
controllers and the ribbon's skeleton under assets/anim/, their plain sprites under assets/ui/sprites/
and their language rows. Plain authored shapes and colours; the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget = mb.node, mb.rect, mb.image, mb.text, mb.widget
BROWN, GOLD, WHITE, CLEAR, RED = mb.BROWN, mb.GOLD, mb.WHITE, mb.CLEAR, mb.RED
PURPLE = "#8a3fc8"


def label(name, pos, size, font, literal=None, key=None, color=WHITE, outline=BROWN, active=True):
    return node(name, rect(pos, size), text(font, color, key=key, literal=literal, outline=outline), active=active)


def animator(controller):
    return {"type": "Animator", "controller": controller}


def controller(name, default, states):
    # states: (name, seconds, loop)
    return {"name": name, "default": default,
            "states": [{"name": n, "length": t, "loop": loop, "events": []} for n, t, loop in states]}


# ---- Award items: the four standard views ----

def standard_views(icon=120, infinite_time=True, energy_time=True, energy_extra=(), infinite_extra=()):
    count = lambda name: label(name, (0, -58), (170, 50), 40, literal="x1")  # noqa: E731
    energy = [node("Img_Icon_InifiniteEnergy", rect((0, 10), (icon, icon)), [image(WHITE, "icon_infiniteenergy")])]
    if energy_time:
        energy.append(label("Txt_Count_InifiniteEnergy", (0, -58), (170, 50), 34, literal="1h"))
    energy.extend(energy_extra)
    infinite = [node("Img_Icon_Infinite", rect((0, 10), (icon, icon)), [image(WHITE, "icon_infiniteprop_1")])]
    if infinite_time:
        infinite.append(label("Txt_Infinite", (0, -58), (170, 50), 34, literal="1h"))
    infinite.extend(infinite_extra)
    return [
        node("Tran_NormalAward", rect((0, 0), (180, 180)), children=[
            node("Img_Icon", rect((0, 10), (icon, icon)), [image(WHITE, "icon_gold")]), count("Txt_Count")]),
        node("Tran_InifiniteEnergy", rect((0, 0), (180, 180)), children=energy, active=False),
        node("Tran_Infinite", rect((0, 0), (180, 180)), children=infinite, active=False),
        node("Tran_Head", rect((0, 0), (180, 180)), children=[
            node("Img_Head", rect((0, 10), (icon - 10, icon - 10)), [image(WHITE, "head_1")]),
            node("Img_HeadFrame", rect((0, 10), (icon, icon)), [image("#c8a24a", "award_head_frame")]),
            count("Txt_HeadCount")], active=False),
    ]


def sol_award():
    return widget("Sol_Award", (200, 220), [
        node("Tran_Animation", rect((0, 0), (200, 220)), children=[
            node("Img_Panel", rect((0, 0), (200, 220)), [image(WHITE, "sign_lingqu_bg")], active=False),
            node("Tran_Effect", rect((0, 10), (10, 10))),
        ] + standard_views())])


def plain_pack(name, extra_before=(), **views):
    return widget(name, (200, 220), list(extra_before) + standard_views(**views))


def daily_pack():
    return plain_pack("Sol_Award_DailyLimitPack", extra_before=[
        node("Img_Bg", rect((0, 0), (200, 220)), [image(WHITE, "award_pack_bg")]),
        node("Img_Bg_Single", rect((0, 0), (260, 240)), [image(WHITE, "award_pack_bg_single")], active=False)])


def single_daily_pack(name):
    extra = [node("Img_Ribbon", rect((0, -58), (180, 56)), [image(WHITE, "award_ribbon")]),
             label("Txt_Count_InifiniteEnergy_Single", (0, -70), (220, 60), 48, literal="1h", active=False)]
    return plain_pack(name, extra_before=[node("Img_Bg", rect((0, 0), (200, 220)), [image(WHITE, "award_pack_bg")])],
                      energy_extra=extra)


def gem_sweeper_gift():
    mark = [node("Img_Infinite", rect((50, 50), (56, 56)), [image(WHITE, "award_infinite_mark")])]
    return plain_pack("Sol_Award_GemSweeperGift", infinite_time=False, energy_time=False, infinite_extra=mark)


def endless(name, mode=False):
    if mode:
        gold = [node("Img_Gold", rect((0, 33), (120, 120)), [image(WHITE, "icon_gold")]),
                node("Img_Ribbon", rect((0, -50), (190, 60)), [image(WHITE, "award_ribbon")], children=[
                    label("Txt_Count_Gold", (0, 0), (180, 50), 40, literal="0")])]
    else:
        gold = [node("Img_Gold", rect((0, 10), (120, 120)), [image(WHITE, "icon_gold")]),
                label("Txt_Count_Gold", (0, -58), (170, 50), 40, literal="0")]
    inner = [node("Tran_Effect", rect((0, 10), (10, 10)))] + standard_views() + [
        node("Tran_Gold", rect((0, 0), (180, 180)), children=gold, active=False),
        node("Tran_BoxSpine", rect((0, 0), (180, 180)), children=[
            node("Img_Info", rect((135, 60), (48, 48)), [image(WHITE, "award_info_mark")])], active=False)]
    return widget(name, (200, 220), [
        node("Tran_Ani", rect((0, 0), (200, 220)), children=[
            node("Btn_Click", rect((0, 0), (200, 220)), [image(CLEAR), {"type": "Button"}], inner)])])


def team_collection():
    return widget("Sol_Award_TeamCollection", (200, 220), [
        node("Tran_Animation", rect((0, 0), (200, 220)),
             children=[node("Tran_Effect", rect((0, 10), (10, 10)))] + standard_views())])


# ---- Badges ----

def clock_tree(name="Sol_Clock_Yellow", pos=(0, 0)):
    # The clock's class is added by whoever binds it (the tag, or its creation), so the packer needs no game types.
    return node(name, rect(pos, (64, 64)), [image(WHITE, "com_clock_yellow"), animator("Sol_Clock_Yellow_Controller")],
                children=[
        node("Img_Hand", rect((0, 8), (6, 22)), [image(BROWN)])])


def clock():
    return {"format": 1, "root": clock_tree()}


def level_tag():
    return widget("Sol_LevelTag", (260, 130), [
        node("Btn_Click", rect((0, 0), (260, 130)), [image(CLEAR), {"type": "Button"}], children=[
            node("Tran_Ani", rect((0, 0), (260, 130)), [animator("Sol_LevelTag_Controller")], children=[
                node("Img_Single", rect((0, 10), (220, 90)), [image(WHITE, "com_paizi_1", sliced=True)]),
                node("Img_Double", rect((0, 10), (240, 96)), [image(WHITE, "com_paizi_1", sliced=True)],
                     active=False),
                node("Img_EventIcon", rect((-60, 10), (70, 70)), [image(WHITE, "icon_collect_token")]),
                label("Txt_Count", (30, 10), (120, 70), 48, literal="x1"),
                node("Tran_Time", rect((0, -52), (240, 44)), [image("#00000080")], active=False, children=[
                    node("Tran_Clock", rect((-80, 0), (40, 40)), children=[clock_tree("Sol_Clock_Yellow")]),
                    label("Txt_LeftTime", (20, 0), (160, 40), 30, literal="00:00")])]),
            node("Tran_Tip", rect((0, -70), (10, 10)))])])


def double_buff():
    return widget("Sol_DoubleBuff", (90, 90), [
        node("Tran_Ani", rect((0, 0), (90, 90)), [animator("Sol_DoubleBuff_Controller")], children=[
            node("Img_Icon", rect((0, 0), (84, 84)), [image(WHITE, "com_doublebuff")])])])


# ---- The award-page ribbon ----

RIBBON = "spine_ui_lingjiang_caidai"


def ribbon():
    return widget("Sol_Spine_Ribbon", (900, 360), [
        node("Tran_Spine_Ribbon", rect((0, 0), (900, 360))),
        node("Img_Reword", rect((0, 40), (420, 110)), [image(WHITE, "common_word_reword_en")])])


def ribbon_skeleton():
    def grow(bone, other):
        return {bone: {"scale": mb.scale_track([(0, 0.0), (0.25, 1.1), (0.4, 1.0)])},
                other: {"scale": mb.scale_track([(0, 0.0)])}}

    def breath(bone, other):
        return {bone: {"scale": mb.scale_track([(0, 1.0), (0.5, 1.04), (1.0, 1.0)])},
                other: {"scale": mb.scale_track([(0, 0.0)])}}

    def shrink(bone, other):
        return {bone: {"scale": mb.scale_track([(0, 1.0), (0.1, 1.08), (0.3, 0.0)])},
                other: {"scale": mb.scale_track([(0, 0.0)])},
                "control_wenzi": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 0, "y": 60}]}}

    animations = []
    for colour, other in (("hong", "zi"), ("zi", "hong")):
        animations += [{"name": "in_" + colour, "duration": 0.4, "bones": grow(colour, other)},
                       {"name": "breath_" + colour, "duration": 1.0, "bones": breath(colour, other)},
                       {"name": "out_" + colour, "duration": 0.3, "bones": shrink(colour, other)}]
    return {"name": "Lingjiang_Caidai",
            "bones": [{"name": "root"}, {"name": "hong", "parent": "root"}, {"name": "zi", "parent": "root"},
                      {"name": "control_wenzi", "parent": "root", "y": 40}],
            "slots": [{"name": "hong_band", "bone": "hong", "width": 860, "height": 170, "color": [0.85, 0.2, 0.2, 1]},
                      {"name": "hong_tail_l", "bone": "hong", "x": -400, "y": -70, "width": 120, "height": 90,
                       "rotation": 20, "color": [0.65, 0.1, 0.12, 1]},
                      {"name": "hong_tail_r", "bone": "hong", "x": 400, "y": -70, "width": 120, "height": 90,
                       "rotation": -20, "color": [0.65, 0.1, 0.12, 1]},
                      {"name": "zi_band", "bone": "zi", "width": 860, "height": 170, "color": [0.54, 0.25, 0.78, 1]},
                      {"name": "zi_tail_l", "bone": "zi", "x": -400, "y": -70, "width": 120, "height": 90,
                       "rotation": 20, "color": [0.38, 0.14, 0.6, 1]},
                      {"name": "zi_tail_r", "bone": "zi", "x": 400, "y": -70, "width": 120, "height": 90,
                       "rotation": -20, "color": [0.38, 0.14, 0.6, 1]}],
            "skins": ["default"], "events": [], "animations": animations}


# ---- The reward boxes of the event rows: a body and a lid that breathe while closed ----

BOXES = {"Spine_CommonBox": ("CommonBox", 7), "Spine_CommonGift1": ("CommonGift1", 4),
         "Spine_CommonGift2": ("CommonGift2", 3)}


def box_skeleton(name, skins):
    return {"name": name,
            "bones": [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "lid", "parent": "body", "y": 70}],
            "slots": [{"name": "body", "bone": "body", "width": 200, "height": 140, "color": [0.78, 0.45, 0.2, 1]},
                      {"name": "band", "bone": "body", "width": 40, "height": 140, "color": [1.0, 0.82, 0.3, 1]},
                      {"name": "lid", "bone": "lid", "width": 220, "height": 50, "color": [0.9, 0.55, 0.25, 1]}],
            "skins": ["default"] + ["box_%d" % i for i in range(1, skins + 1)], "events": [],
            "animations": [{"name": "close_breath", "duration": 1.2, "bones": {
                "body": {"scale": mb.scale_track([(0, 1.0), (0.6, 1.05), (1.2, 1.0)])},
                "lid": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.6, "x": 0, "y": 6}, {"t": 1.2, "x": 0, "y": 0}]}}}]}


# ---- Float tips ----

def claim_award_float():
    return widget("Sol_ClaimAward_Float", (160, 160), [
        node("Tran_Scale", rect((0, 0), (160, 160)), children=[
            node("Tran_Ani", rect((0, 0), (160, 160)), [animator("Sol_ClaimAward_Float_Controller")], children=[
                # No sprites of its own: the float overlay pools it before any sprite bundle is read.
                node("Img_Icon", rect((0, 10), (120, 120)), [image(WHITE)]),
                label("Txt_Count", (0, -55), (200, 50), 40, literal="x1"),
                node("Img_Infinite", rect((46, 46), (44, 44)), [image(GOLD)], active=False)])])])


TEAM_GOLD = "spine_ui_team_gold_1"


def get_gold_float_tip():
    return widget("Sol_GetGold_FloatTip", (200, 200), [
        node("Tran_Gold", rect((0, 0), (200, 200))),
        label("Txt_GoldCount", (0, 0), (200, 60), 44, literal="+0", color=GOLD)])


def team_gold_skeleton():
    return {"name": "Team_Gold",
            "bones": [{"name": "root"}, {"name": "coin", "parent": "root"},
                      {"name": "control_number", "parent": "root", "y": 40}],
            "slots": [{"name": "coin", "bone": "coin", "sprite": "icon_gold", "width": 90, "height": 90}],
            "skins": ["default"], "events": ["start"],
            "animations": [{"name": "breath", "duration": 1.6, "events": [{"name": "start", "t": 0.5}], "bones": {
                "coin": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 1.6, "x": 0, "y": 120}]},
                "control_number": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 1.6, "x": 0, "y": 160}]}}}]}


# ---- The team bubble and the markers ----

def team_info_tips():
    return widget("Sol_TeamInfoTips", (300, 140), [
        node("Img_Bubble", rect((0, 0), (300, 120)), [image(WHITE, "team_tips_bubble", sliced=True)]),
        node("Tran_ArrowUp", rect((0, 70), (40, 24)), [image("#fff6e0")], active=False),
        node("Tran_ArrowDown", rect((0, -70), (40, 24)), [image("#fff6e0")]),
        node("Btn_Tips", rect((0, 0), (260, 90)), [image(WHITE, "team_tips_button", sliced=True), {"type": "Button"}],
             children=[label("Txt_Tips", (0, 0), (250, 80), 36, key="team_info_view", outline=None, color=WHITE)])],
        components=[{"type": "Canvas"}, {"type": "GraphicRaycaster"},
                    animator("Permanent_AwardPreview_Controller")])


def city_badge():
    from make_city_assets import city_badge as badge_holder  # the city's badge, drawn once
    return badge_holder("x")["children"][0]


def city_wheel():
    return widget("Sol_City_Wheel", (150, 170), [
        node("Btn_Wheel", rect((0, 0), (150, 170)), [image(WHITE, "city_wheel_button"), {"type": "Button"}], children=[
            label("Txt_Wheel", (0, -62), (160, 44), 30, key="city_wheel_name"),
            # The city's badge is the holder's first child; it starts hidden.
            node("Tran_DotPar", rect((-72, 60), (44, 44)), children=[city_badge()])])])


def coming_soon():
    return widget("Sol_Comingsoon", (420, 200), [
        node("Img_Cloud", rect((0, 0), (420, 200)), [image(WHITE, "team_tips_bubble", sliced=True)]),
        label("Txt_Comingsoon", (0, 0), (400, 90), 48, key="city_coming_soon")],
        components=[animator("Sol_Comingsoon_Controller")])


def loading():
    dots = [node("Img_Dot%d" % i, rect((-40 + 40 * i, 0), (26, 26)), [image(GOLD)]) for i in range(3)]
    return widget("Sol_Loading", (160, 60), dots, components=[animator("Sol_Loading_Controller")])


def interval_item():
    return widget("Sol_IntervalItem", (12, 44), [node("Img_Mark", rect((0, 0), (8, 44)), [image(WHITE)])])


SPRITES = {  # name: (width, height, top, bottom, edge, radius)
    "com_paizi_1": (96, 48, "#7fd4ff", "#3b7dd8", "#24508f", 18),
    "com_paizi_2": (96, 48, "#c99bff", "#7a3fd0", "#4b2087", 18),
    "com_paizi_3": (96, 48, "#ff9a9a", "#c8283a", "#7c1020", 18),
    "sign_lingqu_bg": (96, 104, "#fff3d0", "#f3cd7a", "#b07a2a", 20),
    "sign_lingqu_bg2": (96, 104, "#ffe0f4", "#e48ad0", "#8f3a7c", 20),
    "award_pack_bg": (96, 104, "#fff6e4", "#f1dcb0", "#b38a4a", 18),
    "award_pack_bg_single": (120, 110, "#fff1c8", "#ffc94a", "#b07a2a", 22),
    "award_ribbon": (96, 32, "#ff8a5a", "#d9482a", "#8a2410", 12),
    "award_head_frame": (64, 64, "#fff1b0", "#e0a830", "#8a5a10", 14),
    "award_info_mark": (48, 48, "#a8e0ff", "#3b7dd8", "#1e4a8a", 24),
    "award_infinite_mark": (48, 48, "#fff1b0", "#f2c230", "#8a5a10", 24),
    "com_clock_yellow": (64, 64, "#fff3a0", "#f2c230", "#8a5a10", 32),
    "com_doublebuff": (80, 80, "#ffb0e0", "#e0408a", "#8a1040", 24),
    # The ribbon's word ("common_word_reword_*") is drawn words: make_icons.py writes it.
    "team_tips_bubble": (96, 48, "#fffaf0", "#f4e6c8", "#b8956a", 18),
    "team_tips_button": (96, 40, "#8fe07a", "#3ea83a", "#21661d", 16),
    "city_wheel_button": (96, 96, "#ffe6a0", "#f09a30", "#8a4a10", 40),
    "icon_collect_token": (80, 80, "#b0f0ff", "#30a0e0", "#10508a", 40),
    # The avatar heads of the item table: round faces on the table's five colours.
    "head_1": (96, 96, "#ffd9b0", "#f0a868", "#8a5020", 48),
    "head_2": (96, 96, "#c8f0c0", "#60c070", "#206030", 48),
    "head_3": (96, 96, "#c8dcff", "#6890e0", "#203a80", 48),
    "head_4": (96, 96, "#ffc8e0", "#e070a8", "#80204a", 48),
    "head_5": (96, 96, "#fff0a8", "#e8c040", "#806010", 48),
}

RINGS = {"award_head_frame"}

LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("key_hour", "小时", "h"),
    ("key_minute", "分钟", "min"),
    ("key_finished", "已结束", "Finished"),
    ("level_taptoc", "点击继续", "Tap to continue"),
    ("collectactivity_002", "通关可获得双倍活动道具", "Win to get double event items"),
    ("collectactivity_010", "通关可获得3个活动道具", "Win to get 3 event items"),
    ("collectactivity_011", "通关可获得6个活动道具", "Win to get 6 event items"),
    ("collectactivity_012", "通关可获得5个活动道具", "Win to get 5 event items"),
    ("collectactivity_013", "通关可获得活动道具", "Win to get event items"),
    ("team_info_view", "查看队伍", "View team"),
    ("city_wheel_name", "转盘", "Wheel"),
    ("city_coming_soon", "敬请期待", "Coming soon"),
]


def main():
    templates = {
        "Sol_Award": sol_award(),
        "Sol_Award_DailyLimitPack": daily_pack(),
        "Sol_Award_EndlessAds": endless("Sol_Award_EndlessAds"),
        "Sol_Award_EndlessMode": endless("Sol_Award_EndlessMode", mode=True),
        "Sol_Award_EndlessTreasure": endless("Sol_Award_EndlessTreasure"),
        "Sol_Award_GemSweeperGift": gem_sweeper_gift(),
        "Sol_Award_GoldStore_DailyLimitPack": single_daily_pack("Sol_Award_GoldStore_DailyLimitPack"),
        "Sol_Award_GoldStore_NooblimitPack": plain_pack("Sol_Award_GoldStore_NooblimitPack"),
        "Sol_Award_NoobLimitPack": plain_pack("Sol_Award_NoobLimitPack"),
        "Sol_Award_Polling_DailyLimitPack": single_daily_pack("Sol_Award_Polling_DailyLimitPack"),
        "Sol_Award_Polling_NoobLimitPack": plain_pack("Sol_Award_Polling_NoobLimitPack"),
        "Sol_Award_Polling_WelcomeGift": plain_pack("Sol_Award_Polling_WelcomeGift"),
        "Sol_Award_TeamCollection": team_collection(),
        "Sol_Award_WelcomeGift": plain_pack("Sol_Award_WelcomeGift"),
        "Sol_Clock_Yellow": clock(),
        "Sol_LevelTag": level_tag(),
        "Sol_DoubleBuff": double_buff(),
        "Sol_Spine_Ribbon": ribbon(),
        RIBBON: mb.skel_template(RIBBON, "Lingjiang_Caidai", "breath_hong", False, (900, 360)),
        "Sol_TeamInfoTips": team_info_tips(),
        "Sol_City_Wheel": city_wheel(),
        "Sol_Comingsoon": coming_soon(),
        "Sol_Loading": loading(),
        "Sol_IntervalItem": interval_item(),
        "fx_ui_reward_default": mb.particle("fx_ui_reward_default", True, 1.2),
        "Sol_ClaimAward_Float": claim_award_float(),
        "Sol_GetGold_FloatTip": get_gold_float_tip(),
        TEAM_GOLD: mb.skel_template(TEAM_GOLD, "Team_Gold", "breath", False, (200, 200)),
    }
    for name, (data, _) in BOXES.items():
        templates[name] = mb.skel_template(name, data, "close_breath", True, (240, 220))
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for data, skins in BOXES.values():
        mb.write_json("anim", data + ".skel.json", box_skeleton(data, skins))
    mb.write_json("anim", "Lingjiang_Caidai.skel.json", ribbon_skeleton())
    mb.write_json("anim", "Team_Gold.skel.json", team_gold_skeleton())
    ticks = [("Sol_Clock_Yellow_Anim_%d" % i, 0.25, False) for i in range(1, 5)]
    controllers = {
        "Sol_Clock_Yellow_Controller": controller("Sol_Clock_Yellow_Controller", "Sol_Clock_Yellow_Anim_idle", [
            ("Sol_Clock_Yellow_Anim_idle", 1.0, True)] + ticks + [("Sol_Clock_Yellow_Anim_all", 1.0, True)]),
        "Sol_LevelTag_Controller": controller("Sol_LevelTag_Controller", "idle", [
            ("idle", 1.0, True), ("Sol_LevelTag_Tran_Ani_In_Ani", 0.3, False)]),
        "Sol_DoubleBuff_Controller": controller("Sol_DoubleBuff_Controller", "idle", [
            ("idle", 1.0, True), ("Sol_DoubleBuff_r_Ani", 0.4, False), ("Sol_DoubleBuff_l_Ani", 0.4, False)]),
        "Sol_ClaimAward_Float_Controller": controller("Sol_ClaimAward_Float_Controller", "idle", [
            ("idle", 1.0, True), ("Sol_ClaimAward_Float_Tran_Ani", 0.8, False)]),
        "Sol_Comingsoon_Controller": controller("Sol_Comingsoon_Controller", "idle", [
            ("idle", 1.0, True), ("Sol_Comingsoon_Ani_breath", 1.2, True)]),
        "Sol_Loading_Controller": controller("Sol_Loading_Controller", "Sol_Loading_Anim", [
            ("Sol_Loading_Anim", 0.9, True)]),
    }
    for name, value in controllers.items():
        mb.write(os.path.join(mb.ASSETS, "anim", name + ".json"), __import__("json").dumps(value, indent=2) + "\n")
    for name, (w, h, top, bottom, edge, radius) in SPRITES.items():
        ring = name in RINGS  # a frame shows what it frames
        mb.write_look_sprite(name, mb.panel(w, h, radius, top, bottom, edge, edge_width=8 if ring else 6,
                                            fill_alpha=0 if ring else 255))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

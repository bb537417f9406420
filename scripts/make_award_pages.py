#!/usr/bin/env python3
"""Writes the templates of the award pages (the general award page, the simple award page and the
purchase-success page) under assets/ui/templates/, their light effects, their tones under
assets/ui/sounds/ and their language rows. Plain authored shapes and tones; the same bytes on every run."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, page, safe = mb.node, mb.rect, mb.image, mb.text, mb.page, mb.safe
WHITE, CLEAR = mb.WHITE, mb.CLEAR
TITLE_OUTLINE = "#8a3b12"


def widget_root(name, renamed=None):
    # A shipped widget template's tree, to place inside a page (its class binds it there).
    path = os.path.join(mb.ASSETS, "ui", "templates", name + ".tmpl.json")
    root = json.load(open(path, encoding="utf-8"))["root"]
    if renamed:
        root["name"] = renamed
    return root


def label(name, pos, size, font, key=None, literal="", color=WHITE, outline=TITLE_OUTLINE):
    return node(name, rect(pos, size), text(font, color, key=key, literal=literal, outline=outline))


def continue_part(pos):
    return node("Tran_Continue", rect(pos, (700, 120)), children=[
        node("Btn_Continue", rect(stretch=True), [image(CLEAR), {"type": "Button"}], [
            node("Txt_Continue", rect((0, 0), (700, 90)),
                 text(48, WHITE, key="level_taptoc", outline="#394f95"))])], active=False)


def award_general():
    return page("Page_AwardGeneral", [safe([
        node("Tran_Effect", rect((0, 0), (10, 10))),
        node("Tran_Spine_Congratulations", rect((0, 475), (900, 300)), children=[
            widget_root("Sol_Spine_Ribbon")], active=False),
        label("Txt_Title", (0, 530), (960, 130), 80),
        label("Txt_SpecialTitle", (0, 475), (960, 130), 72, color="#ffe680"),
        node("Tran_Award", rect((0, 0), (10, 10))),
        label("Txt_Des", (0, -120), (960, 100), 44, outline="#394f95"),
        continue_part((0, -680)),
    ])])


def award():
    grid = {"type": "GridLayoutGroup", "cellSize": [220, 240], "spacing": [40, 30],
            "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "MiddleCenter"}
    return page("Page_Award", [safe([
        node("Tran_Effect", rect((0, 100), (10, 10)), active=False),
        node("Tran_Spine_Ribbon", rect((0, 700), (900, 300)), children=[widget_root("Sol_Spine_Ribbon")],
             active=False),
        node("Tran_Award_6_1", rect((0, 360), (220, 240))),
        node("Tran_AwardList", rect((0, -40), (760, 540)), [grid]),
        node("Tran_Continue", rect((0, -640), (700, 120)), children=[widget_root("Sol_Continue")]),
    ])])


def purchase_success():
    return page("Page_PurchaseSuccessAward", [safe([
        label("Txt_Title", (0, 640), (960, 130), 80),
        node("Tran_Award", rect((0, 0), (10, 10))),
        label("Txt_Des", (0, -480), (960, 100), 44, outline="#394f95"),
        continue_part((0, -680)),
    ])])


def gold_stage():
    return page("Page_Award_GoldStage", [safe([
        node("Tran_Effect", rect((0, 200), (10, 10)), active=False),
        node("Tran_GoldStage", rect((0, 200), (220, 220)), children=[widget_root("Sol_GoldStage")]),
        label("Txt_Title", (0, 560), (960, 130), 80, key="goldstage_title", literal=None, color="#ffe14d"),
        label("Txt_Des", (0, -120), (900, 160), 44, key="goldstage_des", literal=None, outline="#394f95"),
        node("Tran_Continue", rect((0, -640), (700, 120)), children=[widget_root("Sol_Continue")], active=False),
    ])])


def award_box_open():
    return page("Page_AwardBoxOpen", [safe([
        node("Tran_Spine_Ribbon", rect((0, 720), (900, 300)), children=[widget_root("Sol_Spine_Ribbon")],
             active=False),
        label("Txt_Title", (0, 720), (960, 130), 80),
        node("Tran_StarBox", rect((0, -234), (10, 10)), children=[node("Tran_FlyGoPar", rect((0, 0), (10, 10)))]),
        label("Txt_Des", (0, -480), (960, 100), 44, outline="#394f95"),
        continue_part((0, -680)),
        node("Btn_Ad", rect((0, -540), (360, 120)), [image("#4caf50"), {"type": "Button"}], [
            node("Txt_Ad", rect((0, 0), (340, 100)), text(48, WHITE, literal="x2", outline="#1f5e22"))], active=False),
    ])])


def sol_award_sign():
    # The sign-in tile's award item: the standard views, the timed texts under an "Image" plate.
    def timed(name, icon, icon_sprite, count):
        return node(name, rect((0, 0), (180, 180)), children=[
            node(icon, rect((0, 10), (120, 120)), [image(WHITE, icon_sprite)]),
            node("Image", rect((0, -58), (170, 50)), children=[label(count, (0, 0), (170, 50), 34, literal="1h")])],
            active=False)
    return mb.widget("Sol_Award_Sign", (180, 180), [
        node("Tran_Effect", rect((0, 10), (10, 10))),
        node("Tran_NormalAward", rect((0, 0), (180, 180)), children=[
            node("Img_Icon", rect((0, 10), (120, 120)), [image(WHITE, "icon_gold")]),
            label("Txt_Count", (0, -58), (170, 50), 40, literal="x1")]),
        timed("Tran_InifiniteEnergy", "Img_Icon_InifiniteEnergy", "icon_infiniteenergy", "Txt_Count_InifiniteEnergy"),
        timed("Tran_Infinite", "Img_Icon_Infinite", "icon_infiniteprop_1", "Txt_Infinite"),
    ])


def sol_sign_day():
    return mb.widget("Sol_SignDay", (310, 330), [
        node("Img_Bg", rect(stretch=True), [mb.look_image("sign_gift_bg2")]),
        node("Tran_BgLight", rect((0, 20), (280, 260)), [image("#fff3a060")]),
        node("Tran_Light", rect((0, 10), (820, 300)), [image("#ffe88050")], active=False),
        node("Img_Box", rect((0, 20), (150, 140)), [image(WHITE, "sign_gift3")]),
        node("Img_Box_Copy", rect((0, 20), (340, 240)), [image(WHITE, "sign_gift7")], active=False),
        node("Tran_AwardPar", rect((0, 20), (290, 200)), children=[widget_root("Sol_Award_Sign")], active=False),
        node("Img_Get", rect((105, -75), (64, 64)), [image(WHITE, "sign_get")], active=False),
        node("Img_Title", rect((0, -130), (270, 64)), [mb.look_image("sign_day_font_bg1")], children=[
            node("Txt_Title", rect((0, 0), (270, 64)),
                 text(30, WHITE, literal="", shadow="#cc712e", outline="#cc712e"))]),
    ])


def sign_in():
    # The tiles' grid is 920 wide: the frame is drawn at 0.84 so it fits a tall phone's width.
    frame = node("Frame", rect((0, 0), (1000, 1420)), [mb.look_image("sign_frame")], children=[
            label("Txt_Head", (0, 640), (680, 110), 64, key="dailyrewards_title", literal=None),
            node("Tran_SignDayPar", rect((0, 390), (10, 10))),
            node("Btn_Close", rect((440, 650), (96, 96)), [image(WHITE, "sign_close"), {"type": "Button"}], children=[
                node("Txt_Close", rect((0, 0), (96, 96)), text(56, WHITE, literal="X", outline="#8a1a14"))]),
        ])
    frame["transform"] = {"scale": [0.84, 0.84, 1]}
    return page("Page_SignIn", [safe([frame])])


def sol_wheel_piece():
    # A piece's node sits at the wheel's centre; its picture and award stand out along its ray.
    return mb.widget("Sol_WheelPiece", (10, 10), [
        node("Img_Bg", rect((0, 265), (160, 250)), [image(WHITE, "wheel_shanye1")]),
        node("Img_Selected", rect((0, 265), (160, 250)), [image("#ffffff40")], active=False),
        node("Tran_NormalAward", rect((0, 285), (140, 150)), children=[
            node("Img_Icon", rect((0, 15), (90, 90)), [image(WHITE, "icon_gold")]),
            label("Txt_Count", (0, -48), (140, 44), 32, literal="x1")]),
        node("Tran_InifiniteEnergy", rect((0, 285), (140, 150)), children=[
            node("Img_Icon_InifiniteEnergy", rect((0, 15), (90, 90)), [image(WHITE, "icon_infiniteenergy")]),
            label("Txt_Count_InifiniteEnergy", (0, -48), (140, 44), 28, literal="1h")], active=False),
        node("Tran_Infinite", rect((0, 285), (140, 150)), children=[
            node("Img_Icon_Infinite", rect((0, 15), (90, 90)), [image(WHITE, "icon_infiniteprop_1")]),
            label("Txt_Infinite", (0, -48), (140, 44), 28, literal="1h")], active=False),
    ])


def wheel():
    frame = node("Frame", rect((0, 0), (1000, 1500)), [mb.look_image("sign_frame")], children=[
        label("Txt_Head", (0, 680), (680, 110), 64, key="city_wheel_name", literal=None),
        node("Img_Ring", rect((0, 120), (880, 880)), [image(WHITE, "wheel_ring")]),
        node("Tran_LightSpinePar", rect((0, 120), (10, 10))),  # the bulbs sit on the ring's rim
        node("Tran_Wheel", rect((0, 120), (10, 10)), [{"type": "SpinWheelHandler"}]),
        node("Img_Pointer", rect((0, 560), (90, 120)), [image(WHITE, "wheel_pointer")]),
        node("Tran_SpineRefreshEffect", rect((0, 120), (10, 10)), active=False),
        label("Txt_Times", (0, -440), (800, 70), 44, literal=""),
        node("Btn_Wheel", rect((0, -580), (420, 130)), [image(WHITE, "wheel_button"), {"type": "Button"}], children=[
            label("Txt_Wheel", (0, 0), (400, 110), 42, key="rotary_spin", literal=None, outline="#1f5e22")],
            active=False),
        node("Tran_Loading", rect((0, -580), (420, 130)), [image("#00000060")], children=[
            label("Txt_Loading", (0, 0), (400, 110), 40, key="rotary_loading", literal=None)], active=False),
        node("Btn_Get", rect((0, -580), (420, 130)), [image("#9a9a9a"), {"type": "Button"}], children=[
            label("Txt_Get", (0, 0), (400, 110), 48, key="rotary_over", literal=None, outline="#4a4a4a")],
            active=False),
        node("Btn_Close", rect((440, 700), (96, 96)), [image(WHITE, "sign_close"), {"type": "Button"}], children=[
            node("Txt_Close", rect((0, 0), (96, 96)), text(56, WHITE, literal="X", outline="#8a1a14"))]),
    ])
    frame["transform"] = {"scale": [0.84, 0.84, 1]}
    return page("Page_Wheel", [safe([
        frame,
        node("Tran_Award", rect((0, 0), (10, 10)), children=[
            node("Tran_AwardCanvas", rect((0, 0), (10, 10))), node("Tran_EffectPar", rect((0, 0), (10, 10)))],
            active=False),
    ])])


# Plain sign-in sprites: (width, height, top, bottom, edge, radius); the gifts at their native sizes.
SIGN_SPRITES = {
    "sign_gift_bg1": (96, 104, "#e8f6ff", "#b9dcf2", "#6f9cbf", 22),
    "sign_gift_bg2": (96, 104, "#fff6dc", "#f6dca0", "#c08a3a", 22),
    "sign_gift_bg3": (96, 104, "#fff1b8", "#ffc24a", "#d0702a", 22),
    "sign_day_font_bg1": (96, 48, "#ffc27a", "#f08a30", "#a85414", 20),
    "sign_day_font_bg2": (96, 48, "#ff9a8a", "#e2483e", "#9a2420", 20),
    "sign_gift3": (150, 140, "#ff9ab0", "#d83a5c", "#8a1a34", 26),
    "sign_gift4": (300, 280, "#ffb0f0", "#c044c0", "#6a1a70", 44),
    "sign_gift7": (340, 240, "#ffe08a", "#f0a020", "#8a5010", 48),
    "sign_get": (64, 64, "#b8f5a0", "#4cbf3a", "#23701a", 32),
    "sign_close": (96, 96, "#ff9a8a", "#e2483e", "#8a1a14", 48),
    "sign_frame": (120, 120, "#fff8ea", "#f3e2c0", "#b88a4a", 40),
    "wheel_shanye1": (160, 250, "#fff1c0", "#ffd060", "#c08a30", 50),
    "wheel_shanye2": (160, 250, "#ffe0f0", "#f090c0", "#a04070", 50),
    "wheel_ring": (440, 440, "#ffe8a0", "#e8a030", "#8a5010", 220),
    "wheel_pointer": (90, 120, "#ff8a7a", "#d83a30", "#8a1a14", 30),
    "wheel_button": (140, 64, "#b8f5a0", "#4cbf3a", "#23701a", 28),
}


WHEEL_BULBS = 16


def wheel_light_skeleton():
    # The light ring: bulbs round the rim on one turning bone; "burath" steps them slowly along the
    # rim while the wheel waits, "burath2" chases them round while it spins.
    bulbs = []
    slots = []
    for i in range(WHEEL_BULBS):
        angle = 2 * math.pi * i / WHEEL_BULBS
        bulbs.append({"name": "bulb%d" % i, "parent": "ring",
                      "x": round(418 * math.sin(angle), 2), "y": round(418 * math.cos(angle), 2)})
        warm = [1.0, 0.96, 0.62, 1] if i % 2 == 0 else [1.0, 0.62, 0.32, 1]
        slots.append({"name": "bulb%d" % i, "bone": "bulb%d" % i, "width": 30, "height": 30, "rotation": 45,
                      "color": warm})
    step = 360.0 / WHEEL_BULBS

    def turn(seconds, degrees):
        return {"ring": {"rotate": [{"t": 0, "angle": 0}, {"t": seconds, "angle": -degrees}]}}
    return {
        "name": "Wheel_Light",
        "bones": [{"name": "root"}, {"name": "ring", "parent": "root"}] + bulbs,
        "slots": slots,
        "skins": ["default"], "events": [],
        "animations": [
            {"name": "burath", "duration": 1.0, "bones": turn(1.0, step * 2)},
            {"name": "burath2", "duration": 0.25, "bones": turn(0.25, step * 2)},
        ],
    }


def gift_box_skeleton():
    # A gift box: body, ribbon and a lid that lifts; "open" fires its event as the lid leaves.
    def scale(keys):
        return {"box": {"scale": [{"t": t, "x": v, "y": v} for t, v in keys]}}
    return {
        "name": "Common_GiftBox",
        "bones": [{"name": "root"}, {"name": "box", "parent": "root"}, {"name": "lid", "parent": "box", "y": 70}],
        "slots": [{"name": "box", "bone": "box", "width": 220, "height": 170, "color": [0.86, 0.3, 0.42, 1]},
                  {"name": "ribbon", "bone": "box", "width": 36, "height": 170, "color": [1.0, 0.84, 0.3, 1]},
                  {"name": "lid", "bone": "lid", "width": 246, "height": 50, "color": [0.72, 0.2, 0.32, 1]}],
        "skins": ["default", "box_3", "box_4"],
        "events": ["open"],
        "animations": [
            {"name": "remind", "duration": 0.8, "bones": scale([(0, 1.0), (0.4, 1.06), (0.8, 1.0)])},
            {"name": "close_breath", "duration": 1.0, "bones": scale([(0, 1.0), (0.5, 1.03), (1.0, 1.0)])},
            {"name": "open", "duration": 0.5,
             "bones": {"lid": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 20, "y": 120}],
                               "rotate": [{"t": 0, "angle": 0}, {"t": 0.3, "angle": -25}]}},
             "events": [{"name": "open", "t": 0.3}]},
            {"name": "open_breath", "duration": 1.0,
             "bones": {"lid": {"translate": [{"t": 0, "x": 20, "y": 120}, {"t": 1.0, "x": 20, "y": 120}],
                               "rotate": [{"t": 0, "angle": -25}, {"t": 1.0, "angle": -25}]}}},
        ],
    }


# The jump a box flies on: fast off the ground, easing into its landing (value 0 to 1 over time 0 to 1).
BOX_JUMP_CURVE = {"type": "SelfAnimationCurve", "data": {"curves": [
    {"name": "jump", "keys": [{"time": 0, "value": 0, "outTangent": 1.8}, {"time": 1, "value": 1, "inTangent": 0.3}]}]}}


def box_template(name, data, animation, size):
    template = mb.skel_template(name, data, animation, True, size)
    template["root"]["components"].append(BOX_JUMP_CURVE)
    return template


# The other kinds of box: (template, skeleton, start animation, body, lid, band colours, width, height).
BOX_KINDS = [
    ("spine_ui_anhour_boxaward", "AnHour_Box", "close_breath",
     [0.28, 0.52, 0.9, 1], [0.2, 0.38, 0.74, 1], [1.0, 0.86, 0.3, 1], 230, 180),
    ("spine_ui_battlepass_safebox", "BattlePass_SafeBox", "brearh",
     [0.55, 0.58, 0.64, 1], [0.42, 0.45, 0.52, 1], [0.95, 0.78, 0.25, 1], 240, 210),
    ("spine_ui_common_giftbox_2", "Common_GiftBox2", "remind",
     [0.3, 0.72, 0.42, 1], [0.2, 0.56, 0.32, 1], [1.0, 0.92, 0.5, 1], 220, 170),
    ("spine_ui_commonboxtype1", "Common_BoxType1", "breath",
     [0.62, 0.4, 0.22, 1], [0.5, 0.3, 0.16, 1], [0.96, 0.8, 0.32, 1], 240, 170),
    ("spine_ui_airplane_box", "Airplane_Box", "close_breath",
     [0.45, 0.75, 0.95, 1], [0.3, 0.58, 0.86, 1], [1.0, 1.0, 1.0, 1], 230, 170),
    ("spine_ui_tuanduihuodong_box", "Team_Box", "remind",
     [0.6, 0.36, 0.8, 1], [0.46, 0.24, 0.66, 1], [1.0, 0.84, 0.3, 1], 240, 180),
]


def chest_skeleton(name, body, lid, band, width, height):
    # A chest: body, band and a lid that lifts; every waiting, landing and open animation a box page
    # may ask for, "open" firing its event as the lid leaves.
    def scale(keys):
        return {"box": {"scale": [{"t": t, "x": v, "y": v} for t, v in keys]}}

    def breath(length, peak):
        return scale([(0, 1.0), (length / 2, peak), (length, 1.0)])
    lid_y = height / 2 - 10
    open_lid = {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 20, "y": 120}],
                "rotate": [{"t": 0, "angle": 0}, {"t": 0.3, "angle": -25}]}
    held_lid = {"translate": [{"t": 0, "x": 20, "y": 120}, {"t": 1.0, "x": 20, "y": 120}],
                "rotate": [{"t": 0, "angle": -25}, {"t": 1.0, "angle": -25}]}
    return {
        "name": name,
        "bones": [{"name": "root"}, {"name": "box", "parent": "root"},
                  {"name": "lid", "parent": "box", "y": lid_y}],
        "slots": [{"name": "box", "bone": "box", "width": width, "height": height, "color": body},
                  {"name": "band", "bone": "box", "width": width, "height": 30, "color": band},
                  {"name": "lid", "bone": "lid", "width": width + 24, "height": 50, "color": lid}],
        "skins": ["default"],
        "events": ["open"],
        "animations": [
            {"name": "remind", "duration": 0.8, "bones": breath(0.8, 1.06)},
            {"name": "breath", "duration": 1.0, "bones": breath(1.0, 1.04)},
            {"name": "brearh", "duration": 1.0, "bones": breath(1.0, 1.04)},
            {"name": "close_breath", "duration": 1.0, "bones": breath(1.0, 1.03)},
            {"name": "luodi", "duration": 0.3, "bones": scale([(0, 1.12), (0.15, 0.94), (0.3, 1.0)])},
            {"name": "open", "duration": 0.5, "bones": {"lid": open_lid}, "events": [{"name": "open", "t": 0.3}]},
            {"name": "open_breath", "duration": 1.0, "bones": {"lid": held_lid}},
        ],
    }


# Short tones: (frequency in Hz, seconds) per note.
TONES = {
    "sfx_peice_appear": [(880, 0.05), (1320, 0.08)],
    "sfx_CommonAwardGet": [(659, 0.06), (880, 0.06), (1319, 0.12)],
    "sfx_wheel_get_award": [(523, 0.06), (784, 0.06), (1047, 0.06), (1568, 0.14)],
    "sfx_task_gift": [(659, 0.06), (988, 0.1)],
    "sfx_gift_jump": [(440, 0.05), (660, 0.07)],
    "sfx_gift_open": [(784, 0.05), (1047, 0.05), (1568, 0.12)],
    "sfx_chest_jump": [(330, 0.05), (494, 0.07)],
    "sfx_chest_open": [(523, 0.05), (784, 0.05), (1175, 0.12)],
    "sfx_get_goldstage": [(523, 0.08), (659, 0.08), (784, 0.08), (1047, 0.08), (1319, 0.2)],
}

LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("common_claim", "领取", "Claim"),
    ("shop_purchase_01", "购买成功", "Purchase complete"),
    ("dailyrewards_today", "今日奖励", "Today's reward"),
    ("dailyrewards_day", "第{0}天", "Day {0}"),
    ("dailyrewards_title", "每日签到", "Daily rewards"),
    ("rotary_text", "今日剩余次数：{0}", "Spins left today: {0}"),
    ("rotary_over", "今日次数已用完", "No spins left today"),
    ("rotary_spin", "看广告转一次", "Watch to spin"),
    ("rotary_loading", "广告加载中…", "Loading the advert…"),
    ("goldstage_title", "金色关卡", "Gold stage!"),
    ("goldstage_des", "首次挑战即通关，太厉害了！", "Cleared on the first try!"),
]


def main():
    templates = {
        "Page_AwardGeneral": award_general(),
        "Page_Award": award(),
        "Page_PurchaseSuccessAward": purchase_success(),
        "fx_common_award_light": mb.particle("fx_common_award_light", True, 1.2),
        "fx_common_award_light_In": mb.particle("fx_common_award_light_In", False, 0.6),
        "fx_common_star": mb.particle("fx_common_star", True, 1.0),
        "Page_Award_GoldStage": gold_stage(),
        "Page_AwardBoxOpen": award_box_open(),
        "spine_ui_common_giftbox": box_template("spine_ui_common_giftbox", "Common_GiftBox", "remind", (260, 260)),
        "fx_baoxiangjiangli": mb.particle("fx_baoxiangjiangli", False, 0.8),
        "fx_teshuguanka_baozha": mb.particle("fx_teshuguanka_baozha", False, 0.6),
        "fx_teshuguanka_glow": mb.particle("fx_teshuguanka_glow", True, 1.2),
        "fx_teshuguanka_yanhua": mb.particle("fx_teshuguanka_yanhua", False, 1.0),
        "fx_teshuguanka_lihua": mb.particle("fx_teshuguanka_lihua", False, 1.5),
        "Sol_Award_Sign": sol_award_sign(),
        "spine_ui_wheel": mb.skel_template("spine_ui_wheel", "Wheel_Light", "burath", True, (900, 900)),
        "fx_zuanpan": mb.particle("fx_zuanpan", False, 1.0),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    # The tile holds the award item's template, the page the tile's: written in that order.
    mb.write_json("ui/templates", "Sol_SignDay.tmpl.json", sol_sign_day())
    mb.write_json("ui/templates", "Page_SignIn.tmpl.json", sign_in())
    mb.write_json("ui/templates", "Sol_WheelPiece.tmpl.json", sol_wheel_piece())
    mb.write_json("ui/templates", "Page_Wheel.tmpl.json", wheel())
    for name, (w, h, top, bottom, edge, radius) in SIGN_SPRITES.items():
        mb.write_look_sprite(name, mb.panel(w, h, radius, top, bottom, edge))
    mb.write_json("anim", "Common_GiftBox.skel.json", gift_box_skeleton())
    mb.write_json("anim", "Wheel_Light.skel.json", wheel_light_skeleton())
    for template, skeleton, start, body, lid, band, width, height in BOX_KINDS:
        mb.write_json("ui/templates", template + ".tmpl.json", box_template(template, skeleton, start, (300, 300)))
        mb.write_json("anim", skeleton + ".skel.json", chest_skeleton(skeleton, body, lid, band, width, height))
    for name, notes in TONES.items():
        mb.write(os.path.join(mb.ASSETS, "ui", "sounds", name + ".wav"), mb.tones(notes))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

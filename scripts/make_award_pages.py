#!/usr/bin/env python3
"""Writes the templates of the award pages (the general award page, the simple award page and the
purchase-success page) under assets/ui/templates/, their light effects, their tones under
assets/ui/sounds/ and their language rows. Plain authored shapes and tones; the same bytes on every run."""

import json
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
        "spine_ui_common_giftbox": mb.skel_template("spine_ui_common_giftbox", "Common_GiftBox", "remind", True,
                                                    (260, 260)),
        "fx_baoxiangjiangli": mb.particle("fx_baoxiangjiangli", False, 0.8),
        "fx_teshuguanka_baozha": mb.particle("fx_teshuguanka_baozha", False, 0.6),
        "fx_teshuguanka_glow": mb.particle("fx_teshuguanka_glow", True, 1.2),
        "fx_teshuguanka_yanhua": mb.particle("fx_teshuguanka_yanhua", False, 1.0),
        "fx_teshuguanka_lihua": mb.particle("fx_teshuguanka_lihua", False, 1.5),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    mb.write_json("anim", "Common_GiftBox.skel.json", gift_box_skeleton())
    for name, notes in TONES.items():
        mb.write(os.path.join(mb.ASSETS, "ui", "sounds", name + ".wav"), mb.tones(notes))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

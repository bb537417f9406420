#!/usr/bin/env python3
"""Writes the tutorial guide page's template and its three highlight effects under
assets/ui/templates/, the pointing hand's skeleton and the dialog's animator under assets/anim/,
the guide rows of ConfigGuide under assets/tables/ and their language rows. Plain authored shapes
and colours; the same bytes on every run."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, page, safe = mb.node, mb.rect, mb.image, mb.text, mb.page, mb.safe
BROWN, GREEN, BLUE, WHITE, CLEAR, CREAM = mb.BROWN, mb.GREEN, mb.BLUE, mb.WHITE, mb.CLEAR, mb.CREAM

DIALOG_IN = "Page_Guide_Dialog_In"
DIALOG_OUT = "Page_Guide_Dialog_Out"
DIALOG_CONTROLLER = "Page_Guide_Dialog_Controller"


def passing(component):
    if component.get("type") in ("Image", "Text"):
        component = dict(component, raycastTarget=False)
    return component


def page_guide():
    girl = node("Tran_Girl_Match", rect((-360, 40), (300, 360)), children=[
        node("Img_Bg", rect((0, 0), (300, 360)), [passing(image("#f7d9a8"))]),
        node("Mask", rect((0, 0), (300, 360)), [{"type": "RectMask2D"}], [
            node("Mask", rect(stretch=True), children=[
                node("Tran_GirlSpine", rect((0, -150), (10, 10)))])])])
    # The dialog's pictures and words let a tap through to the shade: a tap on the box goes on.
    frame = node("Img_Frame", rect((120, 0), (760, 300)), [passing(image(CREAM))], [
        node("Txt_Des", rect((0, 0), (700, 240)), [passing(c) for c in text(46, BROWN, literal="")])])
    ok = node("Btn_OK", rect((300, -190), (260, 110)), [image(GREEN), {"type": "Button"}], [
        node("Txt_OK", rect((0, 0), (240, 90)), text(48, WHITE, key="common_ok", outline="#2e6b2f"))])
    content = node("Tran_DialogContent", rect((0, 0), (1018, 350)),
                   [{"type": "Animator", "controller": DIALOG_CONTROLLER}], [girl, frame, ok])
    # Below the in-level top panel, clear of the moves counter and above the board.
    skip = node("Btn_Skip", rect((-130, -460), (200, 90), anchor=(1, 1)), [image(BLUE), {"type": "Button"}], [
        node("Txt_Skip", rect((0, 0), (180, 80)), text(42, WHITE, key="guide_skip", outline="#2e4dac"))],
        active=False)
    prompt = mb.continue_widget()["root"]
    return page("Page_Guide", [node("Tran_Main", rect(stretch=True), children=[
        node("Img_Node", rect(stretch=True)),
        node("Tran_Stencils", rect(stretch=True)),
        node("Img_Mask", rect(stretch=True), [image("#000000a0")]),
        node("Img_Click", rect(stretch=True), [image(CLEAR), {"type": "Button"}]),
        safe([
            node("Tran_Dialog", rect((0, 300), (1018, 350)), children=[content], active=False),
            node("Tran_Pos_Up", rect((0, 600), (10, 10))),
            node("Tran_Pos_Middle", rect((0, 0), (10, 10))),
            node("Tran_Pos_Down", rect((0, -600), (10, 10))),
            skip,
            node("Tran_Hand", rect((0, 0), (10, 10))),
            node("Tran_ContinueEffect", rect((0, 40), (10, 10)), children=[prompt], active=False),
        ])])])


def dialog_controller():
    return {"name": DIALOG_CONTROLLER, "default": DIALOG_IN,
            "states": [{"name": DIALOG_IN, "length": 0.3, "loop": False},
                       {"name": DIALOG_OUT, "length": 0.2, "loop": False}]}


def hand_skeleton():
    # A fist with a pointing finger; the tip sits on the bone's origin so the hand's position is the
    # cell it points at. The swipes travel one cell (about 120 units) and come back.
    def move(dx, dy):
        return {"hand": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.5, "x": dx, "y": dy},
                                       {"t": 0.7, "x": dx, "y": dy}, {"t": 1.0, "x": 0, "y": 0}]}}

    return {"name": "Guide_Hand",
            "bones": [{"name": "root"}, {"name": "hand", "parent": "root"},
                      {"name": "finger", "parent": "hand", "x": 0, "y": -40},
                      {"name": "fist", "parent": "hand", "x": 30, "y": -120}],
            "slots": [{"name": "finger", "bone": "finger", "width": 34, "height": 90, "color": [1.0, 0.86, 0.72, 1]},
                      {"name": "fist", "bone": "fist", "width": 110, "height": 120, "color": [1.0, 0.8, 0.64, 1]},
                      {"name": "cuff", "bone": "fist", "y": -80, "width": 120, "height": 40,
                       "color": [0.25, 0.45, 0.85, 1]}],
            "skins": ["default"], "events": [],
            "animations": [
                {"name": "right", "duration": 1.0, "bones": move(120, 0)},
                {"name": "left", "duration": 1.0, "bones": move(-120, 0)},
                {"name": "up", "duration": 1.0, "bones": move(0, 120)},
                {"name": "down", "duration": 1.0, "bones": move(0, -120)},
                {"name": "breath", "duration": 0.8, "bones": {"hand": {"scale": mb.scale_track(
                    [(0, 1.0), (0.4, 0.85), (0.8, 1.0)])}}}]}


def guide_row(id_, level, tag, kind, order, **fields):
    row = {"Id": id_, "TriggerLevelId": level, "TriggerTag": tag, "GuideType": kind, "IsOpen": 1, "Order": order,
           "Character1": "girl", "Character1Action": "yindao", "Character1In": "", "Character1Pos": "",
           "Character1Rotation": "", "Character1Out": "", "Character2": "", "Character2Action": "",
           "Character2In": "", "Character2Pos": "", "Character2Rotation": "", "Character2Out": "",
           "DialogPos": "(0,-560,0)", "DialogIn": DIALOG_IN, "DialogOut": DIALOG_OUT, "ShowSkip": 0, "ShowOkBtn": 0,
           "CanClickShade": 0, "IsGuideOnce": 1, "SelectPos": "", "DoubleClickPos": "", "SwapPos": "",
           "PropUsePos": "", "PropID": "", "AwardProp": "", "GuidDes": "guide_des_%d" % id_,
           "StepDes": "guide_step_%d" % id_, "SelectedGameObject": "", "SelectedObjectEffectName": ""}
    row.update(fields)
    return row


GUIDE_ROWS = [
    # Level 1 on the board: the first swap, then a word on the moves counter.
    guide_row(1, 1, "Battle", "BasicMatch", 1, SwapPos="3_4|4_4", SelectPos="3_4|4_4", ShowSkip=1),
    guide_row(2, 1, "Battle", "BattleStep", 2, CanClickShade=1),
    # Level 8 on the board: the bar's hammer, on the level it unlocks at, with one given the first
    # time the step shows.
    guide_row(3, 8, "Battle", "BattleProp", 1, PropID="Prop_5", AwardProp="Prop_5=1", PropUsePos="4_4",
              SelectedGameObject="Prop=Prop_5", SelectedObjectEffectName="fx_guide02"),
    # Level 9 on the start screen: the pre-level boosters.
    guide_row(4, 9, "Page_LevelDetail", "LevelDetailProp", 1, DialogPos="(0,-520,0)",
              SelectedGameObject="Prop=Prop_1"),
]

LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("guide_des_1", "交换这两个棋子，连成三个！", "Swap these two pieces to make a line of three!"),
    ("guide_des_2", "每次交换用掉一步，在步数用完前完成目标。", "Every swap uses a move: reach the targets before they run out."),
    ("guide_des_3", "点击锤子，再点击要敲碎的棋子。", "Tap the hammer, then tap the piece to smash."),
    ("guide_des_4", "开局前选择道具，让关卡更轻松！", "Pick boosters before you start to make the level easier!"),
    ("guide_skip", "跳过", "Skip"),
]


def write_guide_rows():
    lines = ["  " + json.dumps(row, ensure_ascii=False) for row in GUIDE_ROWS]
    body = '{"TableName": "ConfigGuide_TableData", "Datas": [\n' + ",\n".join(lines) + "\n]}\n"
    mb.write(os.path.join(mb.ASSETS, "tables", "ConfigGuide_TableData.json"), body)


def main():
    mb.write_json("ui/templates", "Page_Guide.tmpl.json", page_guide())
    mb.write_json("ui/templates", "spine_ui_hand.tmpl.json",
                  mb.skel_template("spine_ui_hand", "Guide_Hand", "breath", True, (160, 200)))
    for name, loop, seconds in (("fx_guide01", True, 1.0), ("fx_guide02", True, 1.0), ("fx_ui_guide_skill", True, 1.2)):
        mb.write_json("ui/templates", name + ".tmpl.json", mb.particle(name, loop, seconds))
    mb.write_json("anim", "Guide_Hand.skel.json", hand_skeleton())
    mb.write_json("anim", DIALOG_CONTROLLER + ".json", dialog_controller())
    write_guide_rows()
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

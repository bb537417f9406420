#!/usr/bin/env python3
"""Writes the templates of the custom pointer overlay and the story guide page under
assets/ui/templates/, the story rows of ConfigNewbieGuide under assets/tables/, the story's talk
tone under assets/ui/sounds/ and their language rows. The girl comes from the shared figure
(make_login_pages.py), the hand from make_guide_pages.py; the dog is drawn here from plain shapes.
The same bytes on every run."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, page, safe = mb.node, mb.rect, mb.image, mb.text, mb.page, mb.safe
BROWN, WHITE, CLEAR, CREAM = mb.BROWN, mb.WHITE, mb.CLEAR, mb.CREAM

TALK_SOUND = "sfx_guide_talk"


def fitted_text(name, pos, width, size):
    # The tip grows downwards with its lines: the overlay sizes its frame from the text's height.
    return node(name, rect(pos, (width, 60)), text(size, BROWN, literal="") + [
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])


def custom_guide():
    dialog = node("Tran_DialogContent", rect((0, 0), (900, 200)), children=[
        node("Img_Frame", rect((0, 0), (900, 200)), [image(CREAM)]),
        fitted_text("Txt_Des", (0, 0), 820, 46)], active=False)
    canvas = node("Tran_Canvas", rect(stretch=True), children=[
        dialog,
        node("Tran_Arrow", rect((0, 0), (10, 10)), active=False),
        node("Tran_Pos", rect((0, 0), (10, 10))),
    ])
    return page("Page_CustomGuide", [node("Tran_Main", rect(stretch=True), children=[
        node("Img_Mask", rect(stretch=True), [image("#000000a0")]),
        safe([canvas]),
        node("Btn_Click", rect(stretch=True), [image(CLEAR), {"type": "Button"}], active=False),
    ])])


def dog_figure():
    # A sitting dog: body, head, two ears, a muzzle with a nose, a tail. Drawn from its feet up.
    fur, dark = "#c9894a", "#6b3f1d"
    return node("Tran_Dog", rect((300, -560), (300, 320)), children=[
        node("Img_Tail", rect((120, -40), (40, 120)), [image(fur)]),
        node("Img_Body", rect((0, -60), (200, 200)), [image(fur)]),
        node("Img_Belly", rect((0, -80), (110, 130)), [image("#f3d7b0")]),
        node("Img_Head", rect((0, 90), (170, 150)), [image(fur)]),
        node("Img_EarL", rect((-95, 110), (40, 110)), [image(dark)]),
        node("Img_EarR", rect((95, 110), (40, 110)), [image(dark)]),
        node("Img_EyeL", rect((-40, 110), (22, 22)), [image("#222222")]),
        node("Img_EyeR", rect((40, 110), (22, 22)), [image("#222222")]),
        node("Img_Muzzle", rect((0, 55), (80, 50)), [image("#f3d7b0")]),
        node("Img_Nose", rect((0, 70), (30, 20)), [image("#222222")]),
    ], active=False)


def newbie_guide():
    frame = node("Img_Frame", rect((0, 0), (900, 300)), [image(CREAM)], [
        node("Img_Dirction", rect((-200, -170), (70, 60)), [image(CREAM)])])
    dialog = node("Tran_Dialog", rect((0, 0), (900, 300)), children=[
        frame, node("Txt_Des", rect((0, 0), (820, 240)), text(48, BROWN, literal=""))], active=False)
    characters = node("Charactor", rect(stretch=True), children=[
        node("Tran_Left", rect((-300, -560), (10, 10))),
        node("Tran_Right", rect((300, -560), (10, 10))),
        node("Tran_Girl", rect((-300, -520), (300, 400)), active=False),
        dog_figure(),
    ])
    prompt = mb.continue_widget()["root"]
    return page("Page_NewbieGuide", [node("Tran_Main", rect(stretch=True), children=[
        node("Img_Mask", rect(stretch=True), [image("#00000080")]),
        safe([
            node("Tran_Pos_Up", rect((0, 500), (10, 10))),
            node("Tran_Pos_Middle", rect((0, 100), (10, 10))),
            node("Tran_Pos_Down", rect((0, -250), (10, 10))),
            characters,
            dialog,
        ]),
        node("Tran_Continue", rect((0, -860), (700, 120)), children=[prompt]),
    ])])


def story_row(id_, order, left, right, speaker, dialog_pos, audio=TALK_SOUND):
    return {"Id": id_, "TriggerLevelId": 1, "TriggerTag": "Story", "Order": order, "IsOpen": 1, "ShowContinue": 1,
            "Left": left, "LeftAction": "", "Right": right, "RightAction": "", "Dialog": "newbie_dialog_%d" % order,
            "DialogPos": dialog_pos, "SpeekPos": speaker, "StepDes": "newbie_step_%d" % order, "AudioName": audio}


# The first story: the girl greets, the dog answers, the girl sends the player into the first level
# (the tap after 2000003 enters the highest unlocked level).
STORY_ROWS = [
    story_row(2000001, 1, "girl", "dog", "left", 1),
    story_row(2000002, 2, "girl", "dog", "right", 2),
    story_row(2000003, 3, "girl", "dog", "left", 3),
]

LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("newbie_dialog_1", "你好！欢迎来到我们的小镇，我是这里的向导。", "Hello! Welcome to our little town, I am your guide."),
    ("newbie_dialog_2", "汪！汪汪！", "Woof! Woof woof!"),
    ("newbie_dialog_3", "小镇需要你的帮助，我们去第一关吧！", "The town needs your help: let's go to the first level!"),
]


def write_story_rows():
    lines = ["  " + json.dumps(row, ensure_ascii=False) for row in STORY_ROWS]
    body = '{"TableName": "ConfigNewbieGuide_TableData", "Datas": [\n' + ",\n".join(lines) + "\n]}\n"
    mb.write(os.path.join(mb.ASSETS, "tables", "ConfigNewbieGuide_TableData.json"), body)


def talk_tone(rate=22050):
    # Two short syllables, falling: a voice-like blip under each line.
    samples = []
    for freq, seconds in ((620.0, 0.09), (0.0, 0.04), (480.0, 0.12)):
        count = int(rate * seconds)
        for i in range(count):
            fade = min(1.0, i / 200.0, (count - i) / 200.0)
            samples.append(int(9000 * fade * math.sin(2 * math.pi * freq * i / rate)) if freq else 0)
    return mb.art.wav(samples, rate)


def main():
    mb.write_json("ui/templates", "Page_CustomGuide.tmpl.json", custom_guide())
    mb.write_json("ui/templates", "Page_NewbieGuide.tmpl.json", newbie_guide())
    write_story_rows()
    mb.write(os.path.join(mb.ASSETS, "ui", "sounds", TALK_SOUND + ".wav"), talk_tone())
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

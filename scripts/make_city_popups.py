#!/usr/bin/env python3
"""Writes the city's two small pop-ups' templates under assets/ui/templates/: Page_InputCDK (the
gift-code field with its OK and close buttons) and Page_Announcement (a title, a scrolling text
and OK), and the daily pack's level icons under assets/ui/sprites/. Plain shapes in the log-in pages' colours; the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_login_pages import (BROWN, CREAM, GREEN, GREY, ORANGE, WHITE, button, close_button,  # noqa: E402
                              image, label, node, page, png, rect, text, write)

# The daily pack's button icon per pack level: a plain tile in the level's colour.
DAILY_PACK_ICONS = {1: (90, 170, 230), 2: (240, 150, 60), 3: (200, 80, 160)}

INNER = "#efe0bd"
CODE_LIMIT = 64  # no gift code is longer


def frame(size):
    return [node("Img_FrameBg", rect((0, 0), size), [image(CREAM)]),
            node("Img_Frame", rect((0, 0), (size[0] - 40, size[1] - 40)), [image(INNER)])]


def top_right_close():
    return close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))}


def input_cdk():
    path = "SafePanel/Center/Input/Ipt_CDKey"
    field = node("Ipt_CDKey", rect((0, 0), (700, 130)),
                 [image(WHITE), {"type": "InputField", "characterLimit": CODE_LIMIT,
                                 "textComponent": {"ref": path + "/Txt_Text", "component": "Text"},
                                 "placeholder": {"ref": path + "/Txt_Placeholder", "component": "Text"}}],
                 [node("Txt_Placeholder", rect(stretch=True), text(44, GREY, key="cdk_002")),
                  node("Txt_Text", rect(stretch=True), [{"type": "Text", "fontSize": 48, "color": BROWN,
                                                         "alignment": "MiddleCenter", "richText": False}])])
    # 820 wide: the narrowest canvas, a tall notched screen's 864, shows it whole.
    center = node("Center", rect((0, 0), (820, 700)), children=frame((820, 700)) + [
        node("Txt_Title", rect((0, 230), (540, 100)), text(56, ORANGE, key="cdk_001")),
        node("Input", rect((0, 50), (700, 130)), children=[field])])
    safe = node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}], [
        center,
        button("Btn_Ok", (0, -200), (440, 140), GREEN, [label("Txt_Ok", 50, key="common_ok")]),
        close_button((0, 0)) | {"rect": rect((335, 275), (110, 110))}])
    return page("Page_InputCDK", [safe])


def announcement():
    content = node("Txt_Content", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, 0], "sizeDelta": [700, 0]},
                   [{"type": "Text", "fontSize": 40, "color": BROWN, "alignment": "UpperLeft", "wrap": True,
                     "richText": False},
                    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    viewport = node("Viewport", rect(stretch=True), [image("#fff8e8"), {"type": "RectMask2D"}], [content])
    scroll = node("Scrr_EmailContent", rect((0, 20), (740, 980)),
                  [image("#00000000"),
                   {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
                    "content": {"ref": "SafePanel/Scrr_EmailContent/Viewport/Txt_Content"},
                    "viewport": {"ref": "SafePanel/Scrr_EmailContent/Viewport"}}], [viewport])
    title = node("Txt_Title", rect((0, -100), (560, 110), anchor=(0.5, 1)),
                 [{"type": "Text", "fontSize": 54, "color": ORANGE, "alignment": "MiddleCenter",
                   "richText": False, "resizeTextForBestFit": True, "resizeTextMinSize": 30,
                   "resizeTextMaxSize": 54}])
    # 820 wide, as the gift-code page, for the notched screen's 864.
    frame_node = node("Frame", rect((0, 40), (820, 1460)), children=frame((820, 1460)) + [title, top_right_close()])
    safe = node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}], [
        frame_node, scroll,
        button("Btn_Ok", (0, -580), (440, 140), GREEN, [label("Txt_Ok", 50, key="common_ok")])])
    return page("Page_Announcement", [safe])


if __name__ == "__main__":
    write("ui/templates/Page_InputCDK.tmpl.json", input_cdk())
    write("ui/templates/Page_Announcement.tmpl.json", announcement())
    for level, rgb in DAILY_PACK_ICONS.items():
        write("ui/sprites/lobby_icon_jrxs0%d.png" % level, png(96, 96, rgb))

#!/usr/bin/env python3
"""Writes the phone-number log-in page's template, assets/ui/templates/Page_PhoneNumberLogin.tmpl.json:
a number panel (input, send button in its enabled and greyed looks) and a code panel (input, six
code boxes, resend button and its waiting look with the seconds left). Plain shapes in the log-in
pages' colours; the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_login_pages import (BLUE, BROWN, CREAM, GREEN, GREY, ORANGE, RED, WHITE, button, close_button,  # noqa: E402
                              image, label, node, page, rect, text, write)

BASE = "SafePanel/Frame/Img_FrameBg"
CLEAR = "#ffffff00"


def field(name, path, pos, size, hint_key):
    return node(name, rect(pos, size),
                [image(WHITE), {"type": "InputField",
                                "textComponent": {"ref": path + "/Txt_Text", "component": "Text"},
                                "placeholder": {"ref": path + "/Txt_Placeholder", "component": "Text"}}],
                [node("Txt_Placeholder", rect(stretch=True), text(46, GREY, key=hint_key)),
                 node("Txt_Text", rect(stretch=True), text(50, BROWN))])


def phone_panel():
    return node("Tran_Phone", rect((0, -40), (900, 760)), children=[
        node("Txt_PhoneNumberTitle", rect((0, 250), (820, 90)), text(40, BROWN, key="phone_login_number_tip")),
        field("Ipt_PhoneNumber", BASE + "/Tran_Phone/Ipt_PhoneNumber", (0, 120), (760, 120),
              "phone_login_number_hint"),
        node("Txt_PhoneNumberErrorTips", rect((0, 20), (820, 70)), text(36, RED, key="fangchenmi_021"), active=False),
        button("Btn_PhoneGreen", (0, -160), (520, 150), GREEN, [label("Txt_Send", 50, key="phone_login_send")]),
        button("Btn_PhoneGray", (0, -160), (520, 150), GREY, [label("Txt_SendGray", 50, key="phone_login_send")]),
    ])


def code_panel():
    boxes = [node("Txt_Code%d" % i, rect((-325 + i * 130, 0), (110, 130)), [image(WHITE)],
                  [node("Txt", rect(stretch=True), text(64, BROWN))]) for i in range(6)]
    resend = node("Tran_CodeResend", rect((0, -200), (520, 150)), children=[
        button("Btn_CodeResendGreen", (0, 0), (520, 150), BLUE, [label("Txt_Resend", 50, key="phone_login_resend")]),
        button("Btn_CodeResendGray", (0, 0), (520, 150), GREY, [label("Txt_ResendTime", 50, literal="60s")]),
    ])
    send = node("Tran_CodeSend", rect((0, -200), (520, 150)), active=False, children=[
        button("Btn_CodeSendGreen", (0, 0), (520, 150), GREEN, [label("Txt_CodeSend", 50, key="phone_login_send")]),
        button("Btn_CodeSendGray", (0, 0), (520, 150), GREY, [label("Txt_CodeSendGray", 50, key="phone_login_send")]),
    ])
    return node("Tran_Code", rect((0, -40), (900, 760)), active=False, children=[
        node("Txt_CodeTitle", rect((0, 250), (820, 90)), text(48, BROWN, key="phone_login_code_hint")),
        node("Tran_CodeTxtPar", rect((0, 110), (800, 140)), children=boxes),
        # The input lies over the boxes, invisible: a tap focuses it and its text fills the boxes.
        node("Ipt_Code", rect((0, 110), (800, 140)),
             [image(CLEAR), {"type": "InputField",
                             "textComponent": {"ref": BASE + "/Tran_Code/Ipt_Code/Txt_Text", "component": "Text"},
                             "placeholder": {"ref": BASE + "/Tran_Code/Ipt_Code/Txt_Placeholder", "component": "Text"}}],
             [node("Txt_Placeholder", rect(stretch=True), text(46, CLEAR)),
              node("Txt_Text", rect(stretch=True), text(50, CLEAR))]),
        node("Txt_CodeErrorTips", rect((0, -20), (820, 70)), text(36, RED, key="fangchenmi_025"), active=False),
        send, resend,
    ])


def phone_login():
    frame_bg = node("Img_FrameBg", rect((0, 0), (1000, 1000)), [image(CREAM)], [
        node("Img_Frame", rect((0, 0), (960, 960)), [image("#efe0bd")]),
        node("Txt_Title", rect((0, -80), (740, 110), anchor=(0.5, 1)), text(60, ORANGE, key="phone_login_title")),
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        phone_panel(), code_panel()])
    frame = node("Frame", rect(stretch=True), children=[frame_bg])
    return page("Page_PhoneNumberLogin", [node("SafePanel", rect(stretch=True), children=[frame])])


if __name__ == "__main__":
    write("ui/templates/Page_PhoneNumberLogin.tmpl.json", phone_login())

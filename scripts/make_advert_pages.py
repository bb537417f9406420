#!/usr/bin/env python3
"""Writes the templates of the pre-level advert page and the no-ads page under assets/ui/templates/,
the pre-level award's tone under assets/ui/sounds/ and their language rows. Plain authored shapes
and tones; the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, text, page, safe, look_image = mb.node, mb.rect, mb.text, mb.page, mb.safe, mb.look_image
WHITE = mb.WHITE
GREEN = "#4cbf3a"
GREY = "#9a9a9a"


def label(name, pos, size, font, key, color=WHITE, outline="#23701a"):
    return node(name, rect(pos, size), text(font, color, key=key, outline=outline))


def close_button(pos):
    return node("Btn_Close", rect(pos, (110, 110)), [look_image("common_button_close"), {"type": "Button"}],
                [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])


def level_pre_ads():
    # The frame, the gift box with the booster's icon above it, and the watch / loading buttons.
    return page("Page_LevelPreAds", [safe([
        node("Frame", rect((0, 80), (840, 1060)), children=[
            node("Img_Frame1", rect((0, 0), (840, 1060)), [look_image("frame_com1_bg2")]),
            node("Img_Frame3", rect((0, 440), (840, 170)), [look_image("frame_com2_bg1")]),
            node("Txt_Title", rect((0, 450), (600, 110)),
                 text(64, "#f3e8ab", key="prelevelads_title", shadow="#2e4dac", outline="#2e4dac")),
            close_button((360, 450)),
        ]),
        node("Tran_Ads", rect((0, 160), (760, 560)), children=[
            node("Txt_Des", rect((0, 205), (720, 140)), text(44, mb.BROWN, key="prelevelads_des")),
            node("Tran_Box", rect((0, -40), (300, 300))),
            node("Img_AdsAward", rect((0, 80), (160, 160)),
                 [{"type": "Canvas", "overrideSorting": True}, mb.image(WHITE, "icon_prop_1")], active=False),
        ]),
        node("Tran_Btns", rect((0, -330), (760, 260)), children=[
            node("Img_Frame2", rect((0, 0), (760, 240)), [look_image("frame_com1_bg4")]),
            node("Btn_Load", rect((0, 0), (480, 150)), [mb.image(GREY)],
                 [label("Txt_Load", (0, 0), (460, 130), 50, "prelevelads_loading", outline="#555555")]),
            node("Btn_Claim", rect((0, 0), (480, 150)), [mb.image(GREEN), {"type": "Button"}],
                 [label("Txt_Claim", (0, 0), (460, 130), 50, "prelevelads_watch")]),
        ]),
    ])])


def noads():
    return page("Page_Noads", [safe([
        node("Frame", rect((0, 60), (840, 900)), children=[
            node("Img_Frame1", rect((0, 0), (840, 900)), [look_image("frame_com1_bg2")]),
            node("Img_Frame3", rect((0, 370), (840, 170)), [look_image("frame_com2_bg1")]),
            node("Txt_Title", rect((0, 380), (600, 110)),
                 text(56, "#f3e8ab", key="noads_title", shadow="#2e4dac", outline="#2e4dac")),
            node("Txt_Des", rect((0, 60), (740, 360)), text(48, mb.BROWN, key="noads_des")),
            close_button((360, 380)),
        ]),
        node("Btn_Go", rect((0, -300), (480, 150)), [mb.image(GREEN), {"type": "Button"}],
             [label("Txt_Go", (0, 0), (460, 130), 54, "noads_go")]),
    ])])


LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("prelevelads_title", "免费礼物", "Free gift"),
    ("prelevelads_des", "看广告，开局获得一个道具！", "Watch an advert to start with a booster!"),
    ("prelevelads_watch", "看广告", "Watch"),
    ("prelevelads_loading", "广告加载中…", "Loading…"),
    ("noads_title", "去除广告", "No more adverts"),
    ("noads_des", "成为VIP或在商店购买，即可不再看到插屏广告。", "Become a VIP or buy in the store to stop the adverts between levels."),
    ("noads_go", "去商店", "To the store"),
]


def main():
    mb.write_json("ui/templates", "Page_LevelPreAds.tmpl.json", level_pre_ads())
    mb.write_json("ui/templates", "Page_Noads.tmpl.json", noads())
    mb.write(os.path.join(mb.ASSETS, "ui", "sounds", "sfx_PrebattleAdsAwardGet.wav"),
             mb.tones([(587, 0.06), (880, 0.06), (1175, 0.14)]))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

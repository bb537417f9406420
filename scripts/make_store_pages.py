#!/usr/bin/env python3
"""Writes the store pages' templates under assets/ui/templates/ (the purchase-failed dialog, the gold
store with its list holder, row holder, rows, award groups and icons, the booster store and its pack
row), the sprites they name under assets/ui/sprites/ and their language rows. Plain authored shapes
and colours; the same bytes on every run."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_end_pages as me  # noqa: E402
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, button, page, widget, safe = (mb.node, mb.rect, mb.image, mb.text, mb.button, mb.page,
                                                       mb.widget, mb.safe)
CREAM, BROWN, GREEN, GOLD, WHITE, CLEAR = mb.CREAM, mb.BROWN, mb.GREEN, mb.GOLD, mb.WHITE, mb.CLEAR
label = me.label


# ---- The purchase-failed dialog ----

def purchase_failed():
    frame = me.frame_parts("shop_fail_tilte")
    frame[1] = node("Img_Frame2", rect((0, 60), (900, 600)), [mb.look_image("frame_com1_bg4")])
    return page("Page_PurchaseFailed", [safe([
        node("Frame", rect((0, 0), (1000, 1000)), children=frame),
        label("Txt_Content", (0, 60), (820, 520), 52, key="shop_tips5"),
        button("Btn_Ok", (0, -380), (460, 150), GREEN, [
            label("Txt_Ok", (0, 0), (440, 130), 56, key="btn_ok", color=WHITE, outline="#2f7a32")]),
    ])])


LANGUAGE_ROWS = [
    ("shop_fail_tilte", "购买失败", "Purchase failed"),
    ("shop_tips1", "上一笔购买尚未完成，请稍后再试。", "An earlier purchase is not finished yet. Please try again later."),
    ("shop_tips4", "这件商品已经领取过了。", "This item has already been received."),
    ("shop_tips5", "购买没有完成，请稍后再试。", "The purchase did not go through. Please try again later."),
    ("shop_fail", "购买已取消或未能完成。", "The purchase was cancelled or could not be completed."),
    ("shop_netfail_title", "网络超时", "Network timed out"),
]


def main():
    templates = {
        "Page_PurchaseFailed": purchase_failed(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

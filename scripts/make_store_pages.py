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
import make_reward_widgets as mr  # noqa: E402  (the award views and the clock)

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


# ---- The gold store: its list holder, row holder, rows, award groups and icons ----

ROW_W = 1000
SHOP_BLUE = "#2e4dac"


def buy_button(pos, size=(300, 110), price_path="Txt_Price"):
    return button("Btn_Buy", pos, size, WHITE, [label(price_path, (0, 0), (size[0] - 20, size[1] - 20), 48,
                                                      literal="", color=WHITE, outline="#2f7a32")],
                  sprite="shop_btn_buy")


def list_holder_tree(ref_prefix):
    content = node("Tran_StoreItem", dict(rect((0, 0), (1080, 0), anchor=(0.5, 1)), pivot=[0.5, 1]))
    items = node("Tran_StoreItemList", rect(stretch=True), [
        image(CLEAR),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Elastic", "inertia": True,
         "content": {"ref": ref_prefix + "Mask/Tran_StoreItemList/Tran_StoreItem"}}], [content])
    return node("Sol_Shop", rect(stretch=True), children=[
        node("Mask", rect(stretch=True), [image(CLEAR), {"type": "RectMask2D"}], [items])])


def sol_shop():
    return {"format": 1, "root": list_holder_tree("")}


def row_holder():
    return widget("Sol_GoldStoreItemPar", (1080, 210), [node("Tran_Par", rect(stretch=True))])


def award_icon():
    # Compact views: a grid line of the group is 128 high, and a lone group shows its icons at 1.2.
    def view(name, icon_name, sprite, extra=(), active=False, count=True):
        children = [node(icon_name, rect((0, 14), (84, 84)), [image(WHITE, sprite)])] + list(extra)
        if count:
            children.append(label("Txt_" + name[len("Tran_"):].replace("NormalAward", "Count"), (0, -45), (130, 36),
                                  32, literal="x1", color=WHITE, outline=BROWN))
        return node(name, rect((0, 0), (130, 128)), children=children, active=active)
    mark = [node("Img_Infinite", rect((34, 44), (40, 40)), [image(WHITE, "award_infinite_mark")])]
    normal = view("Tran_NormalAward", "Img_Icon", "icon_gold", active=True)
    head = node("Tran_Head", rect((0, 0), (130, 128)), children=[
        node("Img_Head", rect((0, 14), (76, 76)), [image(WHITE, "head_1")]),
        node("Img_HeadFrame", rect((0, 14), (84, 84)), [image("#c8a24a", "award_head_frame")]),
        label("Txt_HeadCount", (0, -45), (130, 36), 32, literal="x1", color=WHITE, outline=BROWN)], active=False)
    return widget("Sol_Award_GoldStore", (130, 128), [
        node("Tran_Effect", rect((0, 14), (10, 10))), normal,
        view("Tran_InifiniteEnergy", "Img_Icon_InifiniteEnergy", "icon_infiniteenergy", count=False),
        view("Tran_Infinite", "Img_Icon_Infinite", "icon_infiniteprop_1", extra=mark, count=False), head])


def award_group():
    grid = {"type": "MyGridLayoutGroup", "cellSize": [130, 128], "spacing": [60, 0],
            "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "MiddleCenter"}
    return widget("Sol_GoldStoreItemAward", (660, 277), [
        node("Img_Bg", rect((0, 0), (660, 277)), [image(WHITE, "shop_award_bg", sliced=True)], [
            node("Tran_Award", rect((-8, 0), (620, 260)), [grid]),
            node("Txt_PropsTime", rect((0, -95), (220, 56)), text(36, WHITE, literal="", outline=BROWN), [
                node("Tran_AwardCloc", rect((-130, 0), (64, 64)), children=[mr.clock_tree()])], active=False)])])


def badge(name, pos, color, key=None):
    return node(name, rect(pos, (270, 76)), [image(WHITE, "shop_tag_" + color, sliced=True)], [
        label("Txt_" + name[len("Tran_"):], (0, 0), (250, 64), 36, key=key, literal="", color=WHITE,
              outline="#7c1e1b")], active=False)


def pack_row():
    return widget("Sol_GoldStoreItem", (ROW_W, 530), [node("Tran_Content", rect(stretch=True), children=[
        node("Img_Frame", rect(stretch=True), [image(WHITE, "shop_bg_1_2", sliced=True)]),
        node("Tran_Title_Normal", rect((0, 215), (640, 90)), [image(WHITE, "shop_title_band", sliced=True)], [
            label("Txt_Title", (0, 0), (600, 80), 50, literal="", color="#f5ebcf", outline="#99451c")]),
        node("Gold", rect((-345, 10), (260, 340)), children=[
            node("Img_GoldIcon", rect((0, 40), (220, 220)), [image(WHITE, "shop_jinbi_01")]),
            label("Txt_Num", (0, -120), (260, 80), 60, literal="0", color="#ffe680", outline=BROWN)]),
        node("Tran_PropAward", rect((120, 20), (660, 277))),
        buy_button((300, -200)),
        badge("Tran_Valueable", (-355, 235), "orange", key="shop_valuable"),
        badge("Tran_Popular", (-355, 235), "orange", key="shop_popular"),
        badge("Tran_ValueOff", (-355, 235), "red"),
    ])])


def single_gold_row():
    return widget("Sol_GoldStoreItem_SingleGold", (ROW_W, 200), [node("Tran_Content", rect(stretch=True), [
        image(WHITE, "shop_bg_gold", sliced=True)], [
        node("Img_Icon", rect((-360, 0), (170, 170)), [image(WHITE, "shop_jinbi_01")]),
        label("Txt_Num", (-80, 0), (300, 90), 64, literal="0", color="#ffe680", outline=BROWN),
        buy_button((300, 0)),
    ])])


def more_choice_row():
    return widget("Sol_GoldStoreItem_MoreChoice", (ROW_W, 170), [node("Tran_Content", rect(stretch=True), children=[
        button("Btn_More", (0, 0), (620, 130), WHITE, [
            label("Txt_More", (0, 0), (600, 110), 52, key="shop_more", color=WHITE, outline=SHOP_BLUE)],
            sprite="shop_btn_more")])])


def battle_pass_row():
    def fx(name, pos):
        return node(name, rect(pos, (10, 10)))
    return widget("Sol_GoldStoreItem_BattlePass", (ROW_W, 560), [node("Tran_Content", rect(stretch=True), children=[
        node("Img_Bg", rect(stretch=True), [image(WHITE, "shop_bg_pass", sliced=True)]),
        label("Txt_PassTitle", (0, 220), (700, 90), 56, key="shop_battlepass", color="#fff6d5", outline="#5a2a8a"),
        node("award", rect((-300, 10), (300, 300)), children=[
            fx("Tran_AwardEffect_1", (0, 0)),
            node("Img_Award", rect((0, 0), (240, 240)), [image(WHITE, "shop_pass_award")]),
            fx("Tran_AwardEffect_2", (0, 0))]),
        node("Tran_Head", rect((120, 40), (220, 260)), children=[
            fx("Tran_HeadFxPar", (0, 30)),
            node("Img_Head", rect((0, 30), (150, 150)), [image(WHITE, "head_1")], [
                node("Img_HeadFrame", rect((0, 0), (170, 170)), [image("#c8a24a", "award_head_frame")])]),
            label("Txt_Name", (0, -90), (260, 60), 40, literal="", color="#fffaea", outline="#5a2a8a")]),
        node("Tran_Heart", rect((330, 90), (120, 120)), [image(WHITE, "shop_pass_heart")], [fx("Tran_HeartPar", (0, 0))]),
        node("Tran_Box", rect((330, -40), (120, 120)), [image(WHITE, "shop_pass_box")], [fx("Tran_BoxFxPar", (0, 0))]),
        node("Board", rect((300, -200), (320, 110)), children=[
            label("Txt_Price", (0, 0), (300, 90), 48, literal="", color=WHITE, outline="#2f7a32")]),
        button("Btn_Buy", (300, -200), (320, 110), CLEAR),
    ])])


def limited_row(name, with_box):
    bg = [node("Img_Bg", rect(stretch=True), [image(WHITE, "shop_bg_limit", sliced=True)])]
    if with_box:
        bg.append(node("bg", rect((-330, 20), (300, 300)), children=[node("Mask", rect(stretch=True), [
            image(CLEAR), {"type": "RectMask2D"}], [
            node("Img_Light", rect((0, 0), (300, 300)), [image(WHITE, "shop_box_light")]),
            node("Img_Box", rect((0, 0), (240, 240)), [image(WHITE, "jrxs_01")])])]))
    hl = {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
          "childControlWidth": False, "childControlHeight": False,
          "childForceExpandWidth": False, "childForceExpandHeight": False}
    title_key = "shop_daily_pack" if with_box else "shop_noob_pack"
    return widget(name, (ROW_W, 530), [node("Tran_Content", rect(stretch=True), children=bg + [
        node("Title", rect((0, 215), (640, 90)), [image(WHITE, "shop_title_band", sliced=True)], [
            label("Txt_Title", (0, 0), (600, 80), 50, key=title_key, color="#f5ebcf", outline="#3a1667"),
            badge("Tran_ValueOff", (380, 20), "red")]),
        node("Gold", rect((-330 if not with_box else 0, -150 if with_box else 10), (300, 110)), children=[
            node("Img_Gold", rect((-90, 0), (100, 100)), [image(WHITE, "icon_gold")]),
            label("Txt_Num", (60, 0), (180, 90), 60, literal="0", color="#ffe680", outline=BROWN)]),
        node("Awards", rect((120 if not with_box else 60, 40), (560, 240)), children=[
            node("Tran_Awards", rect(stretch=True), [hl])]),
        node("LeftTime", rect((-160, -200), (400, 80)), children=[
            node("Tran_Clock", rect((-170, 0), (64, 64)), children=[mr.clock_tree()]),
            label("Txt_LeftTime", (30, 0), (330, 70), 40, literal="", color=WHITE, outline="#3a1667")]),
        buy_button((300, -200)),
    ])])


def gold_store():
    top = node("Top", dict(rect((0, 0), (0, 190)), anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1]), children=[
        node("Img_Top", rect(stretch=True), [image(WHITE, "common_frame_qp_4", sliced=True)]),
        # The title keeps to the left of the gold counter, also on the narrow canvas of a notched screen.
        label("Txt_Title", (0, -20), (420, 100), 72, key="shop_title", color="#f3e8ab", outline=SHOP_BLUE) |
        {"components": text(72, "#f3e8ab", key="shop_title", shadow=SHOP_BLUE, outline=SHOP_BLUE),
         "rect": dict(rect((40, -20), (420, 100)), anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5])},
        node("Gold", dict(rect((-60, -20), (300, 90)), anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5]),
             children=[
            node("Img_Frame", rect(stretch=True), [image(WHITE, "lobby_top_font_bg", sliced=True)]),
            node("Img_GoldIcon", rect((-130, 0), (90, 90)), [image(WHITE, "icon_gold")]),
            label("Txt_Gold", (30, 0), (210, 80), 52, literal="0", color="#7e4531")])])
    noads = node("Tran_Noads", dict(rect((0, -190), (0, 145)), anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1]),
                 [image("#fff3c4")], [label("Txt_Noads", (0, 0), (980, 120), 44, key="shop_noads", color=BROWN)],
                 active=False)
    items = node("Tran_Items", {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 200], "offsetMax": [0, 0]},
                 children=[list_holder_tree("SafePanel/Tran_Items/Sol_Shop/")])
    spinner = node("Tran_CircleLoading", rect((0, 0), (300, 300)), children=[
        node("Img_Spinner", rect((0, 40), (160, 160)), [image(WHITE, "shop_loading")]),
        label("Txt_Loading", (0, -90), (400, 70), 44, key="shop_loading", color=WHITE, outline=SHOP_BLUE)],
        active=False)
    bottom = node("Bottom", dict(rect((0, 0), (0, 200)), anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0]),
                  children=[
        node("Img_Bottom", rect(stretch=True), [image(WHITE, "com_down_bg_normal", sliced=True)]),
        node("Btn_Close", rect((0, 0), (150, 150)), [mb.look_image("common_button_qp_close"), {"type": "Button"}],
             [node("Txt_X", rect(stretch=True), text(70, WHITE, literal="X"))])])
    root = page("Page_GoldStore", [safe([items, top, noads, spinner, bottom])])
    root["root"]["components"].append(image("#5d8fd8"))
    return root


# Sprites: (top, bottom, edge) of a rounded panel, drawn at 96 px and sliced.
PANELS = {
    "common_frame_qp_4": ("#6f9cf0", "#3d6ad0", "#2e4dac"),
    "hard_shop_top_bg": ("#a97be8", "#7a45cc", "#6d0fcd"),
    "superhard_shop_top_bg": ("#e0608c", "#b02a5c", "#730033"),
    "lobby_top_font_bg": ("#fff4d6", "#f3dcaa", "#c9a66b"),
    "hard_shop_top_jb_bg": ("#f4eafe", "#dccbf7", "#9b6fe0"),
    "superhard_shop_top_jb_bg": ("#fdecf2", "#f6cfdc", "#d0557f"),
    "com_down_bg_normal": ("#4f7fe0", "#3558b8", "#2e4dac"),
    "com_down_bg_hard": ("#8a58d8", "#6a34b8", "#4a1f94"),
    "com_down_bg_superhard": ("#c84a78", "#96204c", "#560a2c"),
    "common_button_qp_close": ("#f08a7a", "#d9534f", "#9e2f2c"),
    "hard_shop_btn_close": ("#b77ae8", "#963cc8", "#5a1fa8"),
    "superhard_shop_btn_close": ("#d94d7a", "#a8184c", "#730033"),
    "shop_bg_1_1": ("#8e5ad0", "#5e2f9c", "#3a1667"),
    "shop_bg_1_2": ("#ffcf7a", "#f0a040", "#99451c"),
    "shop_bg_gold": ("#fff1cf", "#ffd98a", "#c98a3a"),
    "shop_bg_pass": ("#7b5ae0", "#4a2fa8", "#2e1a70"),
    "shop_bg_limit": ("#f27aa8", "#c8407a", "#7a1a48"),
    "shop_award_bg": ("#fff8e6", "#ffe9bd", "#d9a75a"),
    "shop_title_band": ("#c8643a", "#a3461c", "#6e2a0e"),
    "shop_btn_buy": ("#7fd35a", "#3f9e2c", "#2f7a32"),
    "shop_btn_more": ("#6f9cf0", "#3d6ad0", "#2e4dac"),
    "shop_tag_orange": ("#ffb04a", "#f07a1a", "#a8480a"),
    "shop_tag_red": ("#ff6a5a", "#d9302a", "#7c1e1b"),
    "shop_loading": ("#ffffff", "#d6e4ff", "#6f9cf0"),
    "shop_box_light": ("#fff8d0", "#ffe680", "#ffe680"),
    "shop_pass_heart": ("#ff8aa0", "#e8405a", "#9e1a30"),
    "shop_pass_box": ("#ffd070", "#d9902a", "#8a5210"),
    "shop_pass_award": ("#ffe680", "#f2b020", "#a86a10"),
    "live_frame_live_bg1": ("#fff8e6", "#ffe9bd", "#d9a75a"),
    "hard_shop_liebiao_bg": ("#f4eafe", "#dccbf7", "#9b6fe0"),
    "superhard_shop_liebiao_bg": ("#fdecf2", "#f6cfdc", "#d0557f"),
}


def coin_pile(size, coins):
    """A pile of gold coins: ellipses stacked in rows, a light rim on each."""
    gold, deep, rim = mb.rgb_of("#ffd34a"), mb.rgb_of("#d98a10"), mb.rgb_of("#8a5210")
    spots = []
    rows = max(1, int(round(coins ** 0.5)))
    for r in range(rows):
        count = rows - r
        for c in range(count):
            x = size * (0.5 + (c - (count - 1) / 2) * 0.26)
            y = size * (0.78 - r * 0.17)
            spots.append((x, y))

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        colour = None
        for cx, cy in spots:  # later coins lie on top
            dx, dy = (px - cx) / (size * 0.16), (py - cy) / (size * 0.09)
            d = dx * dx + dy * dy
            if d <= 1.0:
                colour = rim if d > 0.72 else mb.mix(gold, deep, max(0.0, min(1.0, (py - cy) / (size * 0.09) + 0.5)))
        return (0, 0, 0, 0) if colour is None else colour + (255,)

    return mb.rgba_png(size, size, pixel), None


def write_sprites():
    for name, (top, bottom, edge) in PANELS.items():
        mb.write_look_sprite(name, mb.panel(96, 96, 30, top, bottom, edge, edge_width=5))
    for i, coins in enumerate((3, 6, 10, 15), start=1):
        mb.write_look_sprite("shop_jinbi_0%d" % i, coin_pile(128, coins))
    for level, colours in ((1, ("#ffd070", "#d9902a", "#8a5210")), (2, ("#b8e0ff", "#5a9ae0", "#2e4dac")),
                           (3, ("#f0b8ff", "#b060e0", "#6d0fcd"))):
        mb.write_look_sprite("jrxs_0%d" % level, mb.panel(96, 96, 20, *colours, edge_width=6))


# ---- The booster store ----

def prop_row_tree(name="Sol_Item_PropStore"):
    return node(name, rect((0, 0), (260, 340)), children=[
        node("Img_bg", rect(stretch=True), [mb.look_image("live_frame_live_bg1")]),
        node("Img_Prop", rect((0, 80), (140, 140)), [image(WHITE, "icon_prop_1")]),
        label("Txt_PropCount", (0, -30), (220, 60), 52, literal="x3", color="#9e431a"),
        node("Btn_Buy", rect((0, -115), (220, 90)), [image(WHITE, "shop_btn_buy", sliced=True), {"type": "Button"}], [
            node("Img_Gold", rect((-65, 0), (60, 60)), [image(WHITE, "icon_gold")]),
            label("Txt_Price", (35, 0), (130, 70), 44, literal="0", color=WHITE, outline="#2f7a32")]),
    ])


def prop_row():
    return {"format": 1, "root": prop_row_tree()}


def prop_store():
    frame = me.frame_parts("propstore_title")
    frame = [frame[0], node("Img_Frame2", rect((0, -150), (900, 420)), [mb.look_image("frame_com2_bg1")])] + frame[3:]
    hl = {"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": "MiddleCenter",
          "childControlWidth": False, "childControlHeight": False,
          "childForceExpandWidth": False, "childForceExpandHeight": False}
    return page("Page_PropStore", [safe([
        node("Frame", rect((0, 0), (1000, 1000)), children=frame),
        node("Tran_Light", rect((-280, 200), (10, 10))),
        node("Tran_Up", rect((0, 200), (900, 300)), [{"type": "Canvas"}], [
            node("Img_PropIcon", rect((-280, 0), (200, 200)), [image(WHITE, "icon_prop_1")]),
            label("Txt_PropDes", (110, 0), (560, 260), 40, literal="", color="#9e431a")]),
        node("Tran_PropList", rect((0, -150), (880, 360)), [hl]),
        node("Tran_Gold", dict(rect((60, -60), (340, 110), anchor=(0, 1)), pivot=[0, 1]),
             children=[me.common_gold_tree()]),
    ])])


LANGUAGE_ROWS = [
    ("shop_fail_tilte", "购买失败", "Purchase failed"),
    ("shop_tips1", "上一笔购买尚未完成，请稍后再试。", "An earlier purchase is not finished yet. Please try again later."),
    ("shop_tips4", "这件商品已经领取过了。", "This item has already been received."),
    ("shop_tips5", "购买没有完成，请稍后再试。", "The purchase did not go through. Please try again later."),
    ("shop_fail", "购买已取消或未能完成。", "The purchase was cancelled or could not be completed."),
    ("shop_netfail_title", "网络超时", "Network timed out"),
    ("shop_title", "商店", "Shop"),
    ("shop_more", "更多选择", "More offers"),
    ("shop_valuable", "超值", "Best value"),
    ("shop_popular", "热门", "Popular"),
    ("shop_new_discount", "立省{0}", "{0} off"),
    ("shop_battlepass", "通行证", "Season pass"),
    ("shop_daily_pack", "每日礼包", "Daily pack"),
    ("shop_noob_pack", "新手礼包", "Starter pack"),
    ("shop_loading", "正在加载商品…", "Loading the shop…"),
    ("shop_noads", "购买任意商品即可去除插屏广告", "Buy anything to remove the ads between levels"),
    ("shop_pack_1", "小礼包", "Small pack"),
    ("shop_pack_2", "大礼包", "Big pack"),
    ("shop_pack_3", "豪华礼包", "Grand pack"),
    ("shop_offer_1", "限时特惠", "Special offer"),
    ("propstore_title", "道具商店", "Boosters"),
]


def main():
    templates = {
        "Page_PurchaseFailed": purchase_failed(),
        "Page_GoldStore": gold_store(),
        "Sol_Shop": sol_shop(),
        "Sol_GoldStoreItemPar": row_holder(),
        "Sol_GoldStoreItem": pack_row(),
        "Sol_GoldStoreItemAward": award_group(),
        "Sol_Award_GoldStore": award_icon(),
        "Sol_GoldStoreItem_SingleGold": single_gold_row(),
        "Sol_GoldStoreItem_MoreChoice": more_choice_row(),
        "Sol_GoldStoreItem_BattlePass": battle_pass_row(),
        "Sol_GoldStoreItem_DailyLimitPack": limited_row("Sol_GoldStoreItem_DailyLimitPack", True),
        "Sol_GoldStoreItem_NoobLimitPack": limited_row("Sol_GoldStoreItem_NoobLimitPack", False),
        "Page_PropStore": prop_store(),
        "Sol_Item_PropStore": prop_row(),
        "fx_common_star_centre": mb.particle("fx_common_star_centre", True, 1.2),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    write_sprites()
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

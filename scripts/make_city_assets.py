#!/usr/bin/env python3
"""Writes the city map's own data beside the tables: the chapter names in Chinese and English, and
the plain placeholder sprites the map's buttons, heads and chapter list name (rounded panels in the
difficulty's colour, a locked grey, a golden one), stand-in effect rings and the tone of a
reached level. The level slots of every chapter come from make_shell_assets.py. Plain authored
shapes; the same bytes on every run."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_banners import panel, tones, write  # noqa: E402
import make_level_pages  # noqa: E402
from make_level_pages import bone_anim, button, image, node, rect, skeleton, slot, text  # noqa: E402
from make_reward_widgets import animator, controller  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

CHAPTER_NAMES = {  # the detail's ChapterName key: Chinese, English
    "chapter_name_1": ("阳光草地", "Sunny Meadow"),
    "chapter_name_2": ("糖果港湾", "Candy Harbour"),
    "chapter_name_3": ("霜雪山峰", "Frost Peak"),
}

BUTTON_LOOKS = {  # difficulty: top, bottom, edge of the open button
    "normal": ("#9fd0ff", "#3f8cff", "#1c5fc0"),
    "hard": ("#d9b6ff", "#9b4fe8", "#5e1fa8"),
    "superhard": ("#ff9fc4", "#d8326f", "#8a1040"),
}


def sprite(name, data):
    write(os.path.join(ASSETS, "ui", "sprites", name + ".png"), data[0] if isinstance(data, tuple) else data)


def sol_city_level():
    star = [{"type": "Image", "color": "#ffffff", "sprite": "battle_star_1"}]
    stars = node("Tran_Stars", rect((0, -62), (150, 50)), None, [
        node("Img_Star%d" % i, rect((0, 0), (50 * i, 44)), star, active=False) for i in (1, 2, 3)])
    number = node("Txt_LevelId", rect((0, 4), (120, 70)),
                  text(52, "#2889ff", literal="1", outline="#cde9f1") +
                  [{"type": "Shadow", "effectColor": "#cde9f1", "effectDistance": [0, -3]}])
    award = button("Tran_AwardBox", (52, 58), (64, 64), "#ffd040")
    award["active"] = False
    return node("Sol_CityLevel", rect((0, 0), (130, 130)),
                [{"type": "Image", "color": "#ffffff00"}, {"type": "Button"}], [
                    node("Tran_Ani", rect((0, 0), (130, 130)), [animator("Sol_CityLevel_Controller")], [
                        node("Img_Bg", rect((0, 0), (120, 120)),
                             [{"type": "Image", "color": "#ffffff", "sprite": "btn_checkpoint_normal"}]),
                        node("Tran_Current", rect((0, 0), (130, 130)), None, active=False),
                        stars, number, award])])


def sol_city_dotpar():
    def dot(colour, prefix):
        return node("Img_%sDot" % prefix, rect((0, 0), (44, 44)), [image(colour)], [
            node("Img_%sTip" % prefix, rect((0, 0), (20, 20)), [image("#ffffff")]),
            node("Txt_%sTipCount" % prefix, rect((0, 0), (44, 44)), text(28, "#ffffff", literal="0"))],
            active=prefix == "Red")
    return node("Sol_City_DotPar", rect((0, 0), (44, 44)), None,
                [dot("#e53935", "Red"), dot("#43a047", "Green")])


def sol_jump_chapter():
    return node("Sol_JumpChapter", rect((0, 0), (220, 220)), None, [
        button("Btn_JumpChapter", (0, 0), (200, 200), "#7e57c2"),
        node("Tran_EffectJumpChapter", rect((0, 0), (220, 220)))])


def sol_city_map():
    return node("Sol_CityMap", rect((0, 0), (1440, 1920)), None,
                [node("Tran_Levels", rect((0, 0), (1440, 1920)))])


def sol_city_map_bg():
    return node("Sol_CityMapBg", rect((0, 0), (1440, 1920)), None, [
        node("RImg_Bg", rect((0, 0), (1440, 1920)), [{"type": "Image", "color": "#ffffff", "sprite": "city_bg_1"}]),
        node("Tran_Levels", rect((0, 0), (1440, 1920)))])


def sol_city_map_spine():
    return node("Sol_CityMapSpine", rect((0, 0), (1440, 1920)), None,
                [node("Tran_Spine", rect((0, 0), (1440, 1920)))])


def layer(name, children=None):
    # Every layer hangs from the content's bottom centre, so its children stand in map units.
    return node(name, rect((0, 0), (0, 0), anchor=(0.5, 0)), None, children)


def head_node(name):
    # A head is never tapped: its pictures let taps through to the level button and the map under it.
    return node(name, rect((0, 0), (160, 160)),
                [{"type": "Image", "color": "#ffffff00", "raycastTarget": False}, {"type": "Button"}], [
        node("Tran_Ani", rect((0, 0), (160, 160)), [animator("Sol_Prop_Head_City_Controller")], [
            node("Tran_Scale", rect((0, 0), (160, 160)), None, [
                node("Img_Icon", rect((0, 0), (130, 130)), [dict(image("#ffd9b0"), raycastTarget=False)]),
                node("Img_Frame", rect((0, 0), (160, 160)),
                     [{"type": "Image", "color": "#ffffff", "sprite": "set_face_k_2", "raycastTarget": False}])])])])


def sol_city_endless_mode():
    # The lobby picture and its cloud come from the page's loader; the effects are made in code.
    return node("Sol_CityEndlessMode", rect((0, 0), (1440, 2335)), None, [
        node("RImg_Bg", rect((0, 1167), (1440, 2335)), [{"type": "Image", "color": "#ffffff"}]),
        node("RImg_Cloud", rect((0, 300), (1971, 762)), [{"type": "Image", "color": "#ffffff"}]),
        node("Tran_Crown", rect((0, 720), (300, 300))),
        node("Tran_Coin", rect((0, 560), (600, 300))),
        button("Btn_Enter", (0, 380), (460, 170), "#ff8a2a", [
            node("Txt_Level", rect((0, 0), (440, 150)), text(64, "#ffffff", outline="#a04000")),
            node("Tran_BtnEffect", rect((0, 0), (500, 210)))])])


def ring_effect(name, size, colour):
    # A stand-in effect: one ring until the effect is drawn. Effects take no taps: the button under
    # or beside one must still get them.
    return node(name, rect((0, 0), size), None, [
        node("Img_Glow", rect((0, 0), size),
             [{"type": "Image", "color": colour, "sprite": "fx_portal_ring", "raycastTarget": False}])])


def page_city_map():
    gateway = sol_jump_chapter()
    # The coming-soon marker's own look, with the widget's animator for the breath the map plays on it.
    soon = node("Sol_Comingsoon", rect((0, 0), (360, 120)),
                [image("#fff3c4"), {"type": "Animator", "controller": "Sol_Comingsoon_Controller"}], [
        node("Txt_Comingsoon", rect((0, 0), (340, 100)), text(44, "#8a5a1a", key="common_comingsoon"))])
    content = node("Tran_MapContent", dict(rect((0, 0), (1440, 1920), anchor=(0.5, 0.5)), pivot=[0.5, 0]), None, [
        node("Tran_MapLayer", rect((0, 0), (0, 0), anchor=(0.5, 0)), None, [
            layer("Tran_MapBg"), layer("Tran_MapSpine"), layer("Tran_MapLevel"),
            layer("Tran_HeadMine", [head_node("Sol_Prop_Head_City")]),
            layer("Tran_HeadFriends", [dict(head_node("FriendHead_%d" % k), active=False) for k in range(6)]),
            layer("Tran_EndlessMode", [dict(sol_city_endless_mode(), active=False)]),
            layer("Tran_JumpBtns", [gateway, json.loads(json.dumps(gateway)), soon])])])
    scroll = node("Scrr_Map", rect(stretch=True), [
        image("#00000000"),
        {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": "SafePanel/Tran_Map/Scrr_Map/Tran_MapContent"}}], [content])
    mask = node("RImg_LoadingMask", rect((0, 0), (1440, 2335)), [image("#000000")], active=False)
    return node("Page_City_Map", rect(stretch=True), None, [
        node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}],
             [node("Tran_Map", rect(stretch=True), None, [scroll])]), mask])


def chapter_item_node():
    # 860 wide: the narrowest canvas, a tall notched screen's, still shows a row whole.
    return node("Sol_ChapterItem", rect((0, 0), (860, 236)), None, [
        node("Tran_Unlock", rect((0, 0), (860, 236)), None, [
            node("Btn_Item", rect((0, 0), (840, 220)), [image("#fff4dc"), {"type": "Button"}]),
            node("Img_Chapter", rect((-240, 0), (320, 160)), [{"type": "Image", "color": "#ffffff",
                                                               "sprite": "chapter_icon_1"}]),
            node("Txt_ChapterDes", rect((130, 40), (460, 80)), text(52, "#9e431a", literal="")),
            node("Txt_Star", rect((130, -50), (400, 70)),
                 text(44, "#ffddb1", literal="0/0", outline="#b7420e") +
                 [{"type": "Shadow", "effectColor": "#b7420e", "effectDistance": [0, -3]}]),
            node("Tran_ChapterLock", rect((365, 0), (70, 100)), [image("#505878")], active=False)])])


def page_chapter():
    items = [chapter_item_node() for _ in range(4)]
    for k, item in enumerate(items):
        item["name"] = "Sol_ChapterItem_%d" % k
        item["active"] = False
    content = node("Content", dict(rect((0, 0), (860, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), None, items)
    scroll = node("Scrr_Chapter", rect(stretch=True), [
        image("#00000000"),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": "SafePanel/Items/Mask/Scrr_Chapter/Content"}}], [content])
    title = node("Txt_Title", rect((0, -110), (800, 110), anchor=(0.5, 1)), text(64, "#ffffff", key="chapter_title"))
    close = button("Btn_Close", (0, 120), (420, 130), "#4caf50", [
        node("Txt_Close", rect((0, 0), (400, 110)), text(52, "#ffffff", key="common_close"))])
    close["rect"]["anchorMin"] = close["rect"]["anchorMax"] = [0.5, 0]
    return node("Page_Chapter", rect(stretch=True), [{"type": "Canvas"}, {"type": "GraphicRaycaster"},
                                                     image("#3a5a8a")], [
        node("SafePanel", rect(stretch=True), None, [
            title,
            node("Items", dict(rect((0, 0), (880, 1500), anchor=(0.5, 0.5))), None, [
                node("Mask", rect(stretch=True), [image("#ffffff30")], [scroll])]),
            node("Bottom", dict(rect((0, 0), (880, 260), anchor=(0.5, 0)), pivot=[0.5, 0]), None, [close])])])


def template(name, root):
    data = json.dumps({"format": 1, "root": root}, indent=1, ensure_ascii=False) + "\n"
    write(os.path.join(ASSETS, "ui", "templates", name + ".tmpl.json"), data)


def main():
    rows = [(key, zh, en) for key, (zh, en) in CHAPTER_NAMES.items()]
    rows.append(("common_comingsoon", "敬请期待", "Coming soon"))
    rows.append(("chapter_title", "章节", "Chapters"))
    rows.append(("endlessmode_001", "无尽挑战", "Endless"))
    # Every chapter detail's name must have its row.
    details = json.load(open(os.path.join(ASSETS, "tables", "ConfigChapterDetail_TableData.json"),
                             encoding="utf-8"))["Datas"]
    missing = [d["ChapterName"] for d in details if d["ChapterName"] not in CHAPTER_NAMES]
    if missing:
        sys.exit("make_city_assets.py: no name for " + ", ".join(missing))
    make_level_pages.add_detail_language_rows(rows)
    for kind, (top, bottom, edge) in BUTTON_LOOKS.items():
        sprite("btn_checkpoint_" + kind, panel(120, 120, 56, top, bottom, edge))
        sprite("btn_checkpoint_" + kind + "_locked", panel(120, 120, 56, "#e8eaee", "#b6bcc6", "#8a909a"))
        sprite("btn_checkpoint_" + kind + "_g", panel(120, 120, 56, "#ffe89a", "#e8a020", "#9a5818"))
    sprite("set_face_k_2", panel(160, 160, 76, "#ffffff", "#f0f0f0", "#6a7a9a", edge_width=10, fill_alpha=0))
    sprite("set_face_k_3", panel(160, 160, 76, "#fff3a0", "#ffc21a", "#b97a00", edge_width=12, fill_alpha=0))
    for index, detail in enumerate(details):
        shade = ["#8fd08f", "#f0b0d0", "#b0d8f0", "#e0d0a0"][index % 4]
        sprite(detail["Icon"], panel(480, 200, 24, shade, "#5a7a5a", "#3a4a3a"))
    template("Sol_CityLevel", sol_city_level())
    template("Sol_City_DotPar", sol_city_dotpar())
    template("Sol_JumpChapter", sol_jump_chapter())
    template("Sol_CityMap", sol_city_map())
    template("Sol_CityMapBg", sol_city_map_bg())
    template("Sol_CityMapSpine", sol_city_map_spine())
    template("Sol_CityEndlessMode", sol_city_endless_mode())
    template("Page_City_Map", page_city_map())
    template("fx_endless_crown", ring_effect("fx_endless_crown", (300, 300), "#ffe060"))
    template("fx_endless_coin", ring_effect("fx_endless_coin", (200, 200), "#ffc040"))
    template("fx_endless_btn", ring_effect("fx_endless_btn", (500, 210), "#fff0a0"))
    sprite("endlessmode_lobby_bg", panel(144, 234, 4, "#3a3f8c", "#8a6fd0", "#2a2f6c", edge_width=2))
    sprite("endlessmode_lobby_cloud", panel(197, 76, 36, "#ffffff", "#e6ecf8", "#c8d2e8", edge_width=2))
    template("Sol_ChapterItem", chapter_item_node())
    template("Page_Chapter", page_chapter())
    for index, detail in enumerate(details):
        top, bottom = [("#cfeec0", "#7fbf6a"), ("#ffe0ea", "#e7a0b8"), ("#e2f2ff", "#8fb8e0"),
                       ("#f4ead0", "#cdb884")][index % 4]
        sprite(detail["CityBgName"], panel(144, 192, 4, top, bottom, bottom, edge_width=2))
        # The overlay's stand-in: an empty holder until the chapter's animation is drawn.
        template(detail["CitySpineName"], node(detail["CitySpineName"], rect((0, 0), (1440, 1920)), None, [
            node("Img_Cloud%d" % k, rect((-420 + 420 * k, 700 - 700 * k), (360, 140)), [image("#ffffff80")])
            for k in range(3)]))
    # The portal's stand-in effect: an empty holder until the effect is drawn.
    template("fx_ui_chuansongmen", node("fx_ui_chuansongmen", rect((0, 0), (220, 220)), None, [
        node("Img_Portal", rect((0, 0), (200, 200)),
             [{"type": "Image", "color": "#d8c0ff", "sprite": "fx_portal_ring", "raycastTarget": False}])]))
    # The states the buttons and heads play, timed as their clips are (the motion is not drawn yet).
    controllers = {
        "Sol_CityLevel_Controller": controller("Sol_CityLevel_Controller", "idle", [
            ("idle", 1.0, True), ("Sol_CityLevel_tran_ani_click_ani", 1.0, True)]),
        "Sol_Prop_Head_City_Controller": controller("Sol_Prop_Head_City_Controller", "idle", [
            ("idle", 1.0, True), ("Tran_Ani_breath_ani", 1.2, True), ("Tran_Ani_breath_ani_idel", 1.2, True),
            ("Tran_Ani_end_ani", 0.3, False)]),
    }
    for name, value in controllers.items():
        write(os.path.join(ASSETS, "anim", name + ".json"), json.dumps(value, indent=2) + "\n")
    # The award box waiting on a level's button: a gift that bobs, purple or yellow by its ribbon.
    box = skeleton("CityLevel_AwardBox", [slot("box", 60, 60, [1.0, 0.82, 0.25, 1])],
                   [bone_anim("breath_huang", 1.0, 0, 6), bone_anim("breath_zi", 1.0, 0, 6)])
    write(os.path.join(ASSETS, "anim", "CityLevel_AwardBox.skel.json"), json.dumps(box, indent=1) + "\n")
    template("spine_ui_guankalibaodaiji", node("spine_ui_guankalibaodaiji", rect((0, 0), (64, 64)), [
        {"type": "SkeletonGraphic", "skeletonData": "CityLevel_AwardBox", "animationName": "breath_huang",
         "loop": True}]))
    # A reached level's burst and the head's arrival at the way up.
    template("fx_btn_unlock", ring_effect("fx_btn_unlock", (170, 170), "#fff6a0"))
    template("fx_touxiang_in", ring_effect("fx_touxiang_in", (240, 240), "#a0f0ff"))
    write(os.path.join(ASSETS, "ui", "sounds", "sfx_unlock_stage.wav"), tones([(659, 0.05), (988, 0.09)]))
    sprite("fx_portal_ring", panel(200, 200, 96, "#f0e0ff", "#a070ff", "#6a3fc0", edge_width=14, fill_alpha=0))


if __name__ == "__main__":
    main()

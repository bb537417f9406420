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
import math  # noqa: E402

from make_level_banners import panel, rgb_of, rgba_png, rounded_distance, tones, write  # noqa: E402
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


def passive(components):
    # Words and marks on a button take no taps: the button under them must get the tap.
    return [dict(c, raycastTarget=False) if c["type"] in ("Text", "Image") else c for c in components]


def coverage(d):
    # A signed distance (pixels, negative inside) as the pixel's share of the shape, for soft edges.
    return max(0.0, min(1.0, 0.5 - d))


def cog(size=96, teeth=8):
    """The settings button's cog: a white toothed wheel with a hole, a soft dark rim, on clear."""
    c = size / 2
    outer, root, hole = size * 0.46, size * 0.36, size * 0.15

    def edge(x, y):
        dx, dy = x + 0.5 - c, y + 0.5 - c
        r = math.hypot(dx, dy)
        # Teeth: the rim between root and outer for half of each tooth's turn, edges rounded a little.
        turn = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
        tooth = abs(turn - 0.5) < 0.22
        rim = (outer if tooth else root) - r
        return min(rim, r - hole)  # positive inside

    def pixel(x, y):
        inside = coverage(-edge(x, y))
        ring = coverage(-(edge(x, y) + 0.0)) - coverage(-(edge(x, y) - 4.0))
        colour = tuple(round(255 * (1 - ring) + 70 * ring) for _ in range(3))
        return colour + (round(255 * inside),)
    return rgba_png(size, size, pixel)


def gift(size=64):
    """A level's award: a gold gift box with a red ribbon and bow, on clear."""
    body, lid, ribbon, edge = rgb_of("#ffc21a"), rgb_of("#ffd95a"), rgb_of("#e53935"), rgb_of("#9a5a00")

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        box = coverage(rounded_distance(px, py - 6, size, size - 12, 6, 5))
        top = coverage(rounded_distance(px, py - 0, size, 24, 3, 4)) if py < 26 else 0.0
        bow = max(coverage(math.hypot(px - size / 2 + 9, py - 10) - 8), coverage(math.hypot(px - size / 2 - 9, py - 10) - 8))
        a = max(box, top, bow)
        if a == 0:
            return (0, 0, 0, 0)
        colour = lid if top > 0 else body
        if abs(px - size / 2) < 6 or (abs(py - 24) < 4 and box > 0):
            colour = ribbon
        if bow > 0 and box == 0 and top == 0:
            colour = ribbon
        rim = rounded_distance(px, py - 6, size, size - 12, 6, 5)
        if -3 < rim <= 0 and colour != ribbon:
            colour = edge
        return colour + (round(255 * a),)
    return rgba_png(size, size, pixel)


def sprite(name, data):
    write(os.path.join(ASSETS, "ui", "sprites", name + ".png"), data[0] if isinstance(data, tuple) else data)


def sol_city_level():
    star = [{"type": "Image", "color": "#ffffff", "sprite": "battle_star_1"}]
    stars = node("Tran_Stars", rect((0, -62), (150, 50)), None, [
        node("Img_Star%d" % i, rect((0, 0), (50 * i, 44)), star, active=False) for i in (1, 2, 3)])
    number = node("Txt_LevelId", rect((0, 4), (120, 70)),
                  text(52, "#2889ff", literal="1", outline="#cde9f1") +
                  [{"type": "Shadow", "effectColor": "#cde9f1", "effectDistance": [0, -3]}])
    award = button("Tran_AwardBox", (52, 58), (64, 64), "#ffffff00")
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
        return node("Img_%sDot" % prefix, rect((0, 0), (44, 44)), passive([image(colour)]), [
            node("Img_%sTip" % prefix, rect((0, 0), (20, 20)), passive([image("#ffffff")])),
            node("Txt_%sTipCount" % prefix, rect((0, 0), (44, 44)), passive(text(28, "#ffffff", literal="0")))],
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
    # The lobby picture and its cloud come from the page's loader; the sparkles are made in code.
    return node("Sol_CityEndlessMode", rect((0, 0), (1440, 2335)), None, [
        node("RImg_Bg", rect((0, 1167), (1440, 2335)), [{"type": "Image", "color": "#ffffff"}]),
        node("RImg_Cloud", rect((0, 300), (1971, 762)), [{"type": "Image", "color": "#ffffff"}]),
        node("Tran_FxCrown", rect((0, 720), (300, 300))),
        node("Tran_FxGold1", rect((-200, 560), (300, 300))),
        node("Tran_FxGold2", rect((200, 560), (300, 300))),
        node("Tran_BtnAni", rect((0, 380), (500, 210)), None, [
            button("Btn_EndlessMode", (0, 0), (460, 170), "#ff8a2a", [
                node("Txt_EndlessMode", rect((0, 0), (440, 150)), text(64, "#ffffff", outline="#a04000"))])])])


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
    viewport = node("Viewport", rect(stretch=True), None, [content])
    scroll = node("Scrr_Map", rect(stretch=True), [
        image("#00000000"),
        {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent"},
         "viewport": {"ref": "SafePanel/Tran_Map/Scrr_Map/Viewport"}}], [viewport])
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
    gift_slot = dict(slot("box", 60, 60, [1, 1, 1, 1]), sprite="city_level_award_box")
    box = skeleton("CityLevel_AwardBox", [gift_slot],
                   [bone_anim("breath_huang", 1.0, 0, 6), bone_anim("breath_zi", 1.0, 0, 6)])
    write(os.path.join(ASSETS, "anim", "CityLevel_AwardBox.skel.json"), json.dumps(box, indent=1) + "\n")
    template("spine_ui_guankalibaodaiji", node("spine_ui_guankalibaodaiji", rect((0, 0), (64, 64)), [
        {"type": "SkeletonGraphic", "skeletonData": "CityLevel_AwardBox", "animationName": "breath_huang",
         "loop": True}]))
    # A reached level's burst and the head's arrival at the way up.
    template("fx_btn_unlock", ring_effect("fx_btn_unlock", (170, 170), "#fff6a0"))
    template("fx_touxiang_in", ring_effect("fx_touxiang_in", (240, 240), "#a0f0ff"))
    write(os.path.join(ASSETS, "ui", "sounds", "sfx_unlock_stage.wav"), tones([(659, 0.05), (988, 0.09)]))
    sprite("city_settings_cog", cog())
    sprite("city_level_award_box", gift())
    sprite("fx_portal_ring", panel(200, 200, 96, "#f0e0ff", "#a070ff", "#6a3fc0", edge_width=14, fill_alpha=0))


# ---- The city page: the map, four bars of entry buttons with their badges, the loading mask ----

CITY_TEXT_ROWS = [  # key, Chinese, English
    ("city_btn_chapter", "章节", "Chapters"),
    ("city_btn_rank", "排行", "Ranks"),
    ("city_btn_team", "战队", "Team"),
    ("city_btn_shop", "商店", "Shop"),
    ("city_btn_email", "邮箱", "Mail"),
    ("city_btn_antiaddiction", "实名", "ID check"),
    ("city_energy_max", "已满", "Full"),
    ("city_btn_endlessads", "广告礼物", "Gifts"),
]

# Button, badge parent (none: no badge), text key, colour, shown by the template.
CITY_RIGHT_BAR = [
    ("Btn_BattlePassActivity", "BattlePass", None, "#f0a030", False),
    ("Btn_AntiAddiction", "AntiAddction", "city_btn_antiaddiction", "#5c9ded", False),
    ("Btn_Email", "Email", "city_btn_email", "#5c9ded", True),
    ("Btn_EndlessTreasure", "EndlessTreasure", None, "#e0b040", False),
    ("Btn_NoobLimitPack", "NoobLimitPack", None, "#e06060", False),
    ("Btn_DailyLimitPack", None, None, "#e06060", False),
    ("Btn_WelcomeGift", "WelcomeGift", None, "#e06060", False),
    ("Btn_GemSweeperGift", None, None, "#40b0a0", False),
    ("Btn_NoviceParty", "NoviceParty", None, "#c070e0", False),
]
CITY_LEFT_BAR = [
    ("Btn_MedalActivity", "Medal", None, "#f0c040", False),
    ("Btn_VIP", "VIP", None, "#b07030", False),
    ("Btn_ContinuousVictory", "ContinuousVictory", None, "#f07040", False),
    ("Btn_TeamCollectActivity", "TeamCollect", None, "#60a0f0", False),
    ("Btn_SpeedRaceActivity", "SpeedRace", None, "#60c060", False),
    ("Btn_AnHourPKActivity", "AnHourPK", None, "#e05050", False),
    ("Btn_BalloonDogActivity", "BalloonDog", None, "#f080b0", False),
    ("Btn_EndlessModeActivity", "EndlessMode", None, "#7060e0", False),
    ("Btn_NewVersion", "NewVersion", None, "#40a0e0", False),
    ("Btn_GemSweeperActivity", "GemSweeperActivity", None, "#40b0a0", False),
]
CITY_DOWN_BAR = [
    ("Btn_Chapter", "Chapter", "city_btn_chapter", "#7e57c2"),
    ("Btn_Rank", "Rank", "city_btn_rank", "#3f8cff"),
    ("Btn_Team", "Team", "city_btn_team", "#43a047"),
    ("Btn_Shop", "Shop", "city_btn_shop", "#ff8a2a"),
]

# What the page's resource group names and no other script draws yet: plain holders.
CITY_PLACEHOLDERS = [
    "Sol_Award_Collection", "spine_ui_airplane_icon",
    "spine_chapter_gamemap_chocalatemountains_bg", "spine_ui_noviceparty_icon",
    "fx_fly_gold_fankui", "fx_Endlesslevel_crown_star",
    "fx_ui_Endlessleve_button_star", "fx_ui_button", "fx_Endlesslevel_coin_star",
    "spine_ui_balloondog_icon",
]


def city_badge(feature):
    # The badge sits at the button's upper-right corner; the page reads it as the parent's first child.
    # Both dots start hidden, as the page's badge hides them before it shows one.
    badge = sol_city_dotpar()
    for dot in badge["children"]:
        dot["active"] = False
    return node("Tran_%s_DotPar" % feature, rect((52, 52), (44, 44)), None, [badge])


def city_endless_ads():
    # The offer's side-bar button: its clock and finished label on a frame, its badge in the holder.
    holder = city_badge("x")
    holder["name"] = "Tran_DotPar"
    return node("Sol_City_EndlessAds", rect((0, 0), (150, 150)), None, [
        node("Btn_EndlessAds", rect((0, 0), (150, 150)), [image("#7a5ce0"), {"type": "Button"}], [
            node("Txt_EndlessAdsName", rect((0, 18), (150, 60)),
                 passive(text(30, "#ffffff", key="city_btn_endlessads", outline="#304060"))),
            node("Image_Frame", rect((0, -48), (150, 46)), passive([image("#3a2a80c0")]), [
                node("Txt_EndlessAdsTimer", rect((0, 0), (150, 44)), passive(text(28, "#ffffff", literal=""))),
                node("Txt_EndlessAdsFinish", rect((0, 0), (150, 44)),
                     passive(text(28, "#ffe08a", key="key_finished")), active=False)]),
            holder])])


def small_text(name, pos, width, colour="#ffffff", key=None, active=True):
    # A panel's countdown or label on its button; the panel fills and shows it.
    return node(name, rect(pos, (width, 40)), passive(text(28, colour, key=key, literal=None if key else "",
                                                           outline="#304060")), active=active)


def panel_parts():
    # The parts the panels name under their buttons, as their loads leave them at rest.
    icons = [node("Img_ContinuousVictoryIcon%d" % k, rect((0, 10), (90, 90)), passive([image(c)]), active=k == 1)
             for k, c in ((1, "#ffd9a0"), (2, "#ffb070"), (3, "#ff7040"))]
    return {
        "Btn_ContinuousVictory": icons + [small_text("Txt_ContinuousVictoryLeftTime", (0, -52), 150)],
        "Btn_EndlessTreasure": [small_text("Txt_EndlessTreasureTimer", (0, -52), 150),
                                small_text("Txt_EndlessTreasureFinish", (0, -52), 150, "#ffe08a", "key_finished",
                                           active=False)],
        "Btn_NoobLimitPack": [small_text("Txt_NoobLimitPackLeftTime", (0, -52), 150)],
        "Btn_DailyLimitPack": [node("Img_DailyLimitPackIcon", rect((0, 10), (100, 100)), passive([image("#ffd0d0")])),
                               small_text("Txt_DailyLimitPackTime", (0, -52), 150)],
        "Btn_WelcomeGift": [small_text("Txt_WelcomeGiftLeftTime", (0, -52), 150)],
        "Btn_NewVersion": [small_text("Txt_NewVersion", (0, -52), 150)],
    }


def city_button(name, feature, key, colour, size=(150, 150), active=True, children=None):
    kids = list(children or []) + panel_parts().get(name, [])
    if key:
        kids.append(node("Txt_" + name[4:], rect((0, -size[1] // 2 + 22), (size[0] + 20, 48)),
                         passive(text(34, "#ffffff", key=key, outline="#304060"))))
    if feature:
        kids.append(city_badge(feature))
    b = node(name, rect((0, 0), size), [image(colour), {"type": "Button"}], kids, active=active)
    return b


def side_bar(name, buttons, anchor_x):
    # Top edge 180 below the top; the column fills the rest down to 420 above the bottom.
    r = {"anchorMin": [anchor_x, 0], "anchorMax": [anchor_x, 1], "pivot": [0.5, 1],
         "anchoredPosition": [(-95 if anchor_x == 1 else 95), -180], "sizeDelta": [170, -600]}
    layout = {"type": "VerticalLayoutGroup", "spacing": 12, "childAlignment": "UpperCenter",
              "childControlWidth": False, "childControlHeight": False,
              "childForceExpandWidth": False, "childForceExpandHeight": False}
    return node(name, r, [layout], [city_button(n, f, k, c, active=a) for n, f, k, c, a in buttons])


def add_mark():
    # The plus on a counter's add button: without it the button reads as a blank square.
    return node("Txt_Plus", rect((0, 2), (60, 60)), passive(text(48, "#43a047", literal="+")))


def add_button(name):
    # Hung from the counter's right edge: the mini-game's places (-240, -30) land it inside the counter.
    return node(name, rect((-30, 0), (60, 60), anchor=(1, 0.5)), passive([image("#ffffff")]), [add_mark()])


def counter_rect():
    # As wide as the counter less its margins: the mini-game's right edge of -20 keeps it inside.
    return {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-10, 0], "sizeDelta": [-100, 80]}


def up_bar():
    energy = city_button("Btn_Energy", None, None, "#ff6f8f", (300, 100), children=[
        add_button("Img_AddEnergy"),
        # Between the count and the plus: the lives load sets its width (197 counting, 260 infinite),
        # so it stands on a point, not stretched over the bar.
        node("Txt_EnergeCountdown", rect((8, 0), (197, 80)), passive(text(34, "#ffffff", literal=""))),
        node("Txt_EnergeMax", counter_rect(), passive(text(40, "#ffffff", key="city_energy_max"))),
        # The lives load shows the count or the infinite icon; the mail icon it always hides.
        node("Txt_Energy", rect((-110, 0), (70, 80)), passive(text(44, "#ffffff", literal="")), active=False),
        node("Img_InfiniteEnergy", rect((-110, 0), (70, 70)), passive([image("#ffe08a")]), active=False),
        node("Img_EmailEnergy", rect((-110, 0), (70, 70)), passive([image("#5c9ded")]), active=False)])
    energy["rect"].update(anchorMin=[0, 1], anchorMax=[0, 1], anchoredPosition=[190, -76])
    gold = city_button("Btn_Gold", None, None, "#ffc83a", (300, 100), children=[
        node("Txt_Gold", counter_rect(), passive(text(44, "#6a3a00", literal="0"))),
        add_button("Image_Add")])
    gold["rect"].update(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-330, -76])
    settings = city_button("Btn_Settings", None, None, "#8a9ab0", (100, 100), children=[
        node("Img_Cog", rect((0, 0), (80, 80)), passive([{"type": "Image", "color": "#ffffff", "sprite": "city_settings_cog"}])),
        node("Img_Hint_Settings", rect((36, 36), (30, 30)), passive([image("#e53935")]), active=False)])
    settings["rect"].update(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-80, -76])
    collection = node("Tran_CollectionTop", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                             "anchoredPosition": [0, -230], "sizeDelta": [820, 120]},
                      [{"type": "Animator"}], [city_button("Btn_Collection", None, None, "#ffe08a", (800, 110), children=[
                          node("Sld_Progress", rect((0, -30), (600, 30)),
                               [dict(image("#8a6a20"), raycastTarget=False), {"type": "Slider", "value": 0}])])],
                      active=False)
    return node("Tran_UpBtnBar", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                  "anchoredPosition": [0, 0], "sizeDelta": [0, 160]}, None,
                [energy, gold, settings, collection])


def down_bar():
    buttons = []
    for k, (n, f, key, c) in enumerate(CITY_DOWN_BAR):
        # 800 wide in all: the narrowest canvas, a tall notched screen's 864, still shows the row whole.
        b = city_button(n, f, key, c, (180, 170))
        b["rect"]["anchoredPosition"] = [-307.5 + 205 * k, 0]
        buttons.append(b)
    return node("Tran_DownBtnBar", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                    "anchoredPosition": [0, 40], "sizeDelta": [820, 190]}, None, buttons)


def page_city():
    map_page = page_city_map()
    safe, mask = map_page["children"]
    tran_map = safe["children"][0]
    # The map's layers sort below the page's canvas: the scroll view's own picture would take every
    # tap meant for a level; drags reach it through the map pictures.
    scroll = tran_map["children"][0]
    scroll["components"][0] = dict(scroll["components"][0], raycastTarget=False)
    tran_map["children"].append(node("Tran_MaxPassedLevel", rect((0, 0), (0, 0)), None))
    hide = node("Tran_Hide", rect(stretch=True), None, [
        up_bar(), side_bar("Tran_RightBtnBar", CITY_RIGHT_BAR, 1), side_bar("Tran_LeftBtnBar", CITY_LEFT_BAR, 0),
        down_bar()])
    # No picture of its own: the map's layers sort below the page's canvas and would be covered.
    return node("Page_City", rect(stretch=True), [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}], [tran_map, hide]), mask])


def write_city_page():
    template("Page_City", page_city())
    template("Sol_Prop_Head_City", head_node("Sol_Prop_Head_City"))
    template("Sol_City_EndlessAds", city_endless_ads())
    for name in CITY_PLACEHOLDERS:
        template(name, node(name, rect((0, 0), (100, 100)), None, [
            node("Img_Placeholder", rect((0, 0), (80, 80)), [dict(image("#ffffff40"), raycastTarget=False)])]))
    make_level_pages.add_detail_language_rows(CITY_TEXT_ROWS)


if __name__ == "__main__":
    main()
    write_city_page()

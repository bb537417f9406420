#!/usr/bin/env python3
"""Writes the templates of the team pages' rows and value line under assets/ui/templates/ and their
plain sprites (place medals, online marks, team badges) under assets/ui/sprites/. Plain authored
shapes and colours; the same bytes on every run."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget = mb.node, mb.rect, mb.image, mb.text, mb.widget
WHITE, CLEAR = mb.WHITE, mb.CLEAR
ROW_BG = "#fff4dc"
NAME_BROWN = "#913207"
BADGE_COUNT = 24  # the config table's "TeamBadgeCount"
BADGE_COUNT_ZH = 16  # and "TeamBadgeCount_CN_ZH"

# A 3x5 pixel font for the medals' and badges' numbers.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def digit_mask(number, size, cell):
    # The pixels of the number, centred in a size x size sprite, cell pixels a font pixel.
    glyphs = [DIGITS[c] for c in str(number)]
    width = len(glyphs) * 3 * cell + (len(glyphs) - 1) * cell
    left, top = (size - width) // 2, (size - 5 * cell) // 2
    on = set()
    for k, glyph in enumerate(glyphs):
        gx = left + k * 4 * cell
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for y in range(cell):
                        for x in range(cell):
                            on.add((gx + col * cell + x, top + row * cell + y))
    return on


def disc(size, light, deep, edge, number=None, cell=8, shape="circle"):
    light, deep, edge = mb.rgb_of(light), mb.rgb_of(deep), mb.rgb_of(edge)
    marks = digit_mask(number, size, cell) if number is not None else set()
    c = size / 2

    def inside(px, py, inset):
        if shape == "circle":
            return math.hypot(px - c, py - c) <= c - inset
        # A shield: a rounded top half, a point below.
        x, y = abs(px - c), py
        if y < size * 0.55:
            return x <= c - inset and y >= inset
        return x <= (c - inset) * (1 - (y - size * 0.55) / (size * 0.45 - inset)) if y < size - inset else False

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        if not inside(px, py, 0):
            return (0, 0, 0, 0)
        if not inside(px, py, 6):
            return edge + (255,)
        if (x, y) in marks:
            return (255, 255, 255, 255)
        return mb.mix(light, deep, py / size) + (255,)

    return mb.rgba_png(size, size, pixel), None


def badge_colours(k):
    # Twelve hues around the wheel, each badge its own.
    hue = (k - 1) / BADGE_COUNT
    def rgb(h, s, v):
        i = int(h * 6) % 6
        f = h * 6 - int(h * 6)
        p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
        r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
        return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))
    return rgb(hue, 0.45, 0.98), rgb(hue, 0.75, 0.78), rgb(hue, 0.85, 0.45)


def sprites():
    out = {
        "ranking_icon_1": disc(96, "#ffe27a", "#e0a91a", "#9a6a08", 1, 10),
        "ranking_icon_2": disc(96, "#f2f4f8", "#aab2c0", "#6a7282", 2, 10),
        "ranking_icon_3": disc(96, "#f3c39a", "#c27a45", "#7e4620", 3, 10),
        "team_icon_green": disc(40, "#8be28b", "#2f9e3a", "#1d6a26"),
        "team_icon_grey": disc(40, "#d8d8d8", "#9a9a9a", "#666666"),
        "team_badge_no": disc(160, "#e8e2d6", "#b8ae9c", "#7a705e", shape="shield"),
    }
    for k in range(1, BADGE_COUNT + 1):
        light, deep, edge = badge_colours(k)
        out["team_badge_%d" % k] = disc(160, light, deep, edge, k, 10, shape="shield")
        if k <= BADGE_COUNT_ZH:  # the China channels' badges, named as their channel asks
            out["team_badge_%d_zh_cn" % k] = out["team_badge_%d" % k]
    return out


def label(name, pos, size, font, color=NAME_BROWN, literal="", anchor=None, align="MiddleCenter", outline=None,
          shadow=None, rich=False, active=True):
    comps = text(font, color, literal=literal, outline=outline, shadow=shadow)
    comps[0]["alignment"] = align
    if rich:
        comps[0]["richText"] = True
    return node(name, rect(pos, size, anchor), comps, active=active)


def place(x):
    return node("Rank", rect((x, 0), (120, 120)), None, [
        node("Img_Rank", rect((0, 0), (96, 96)), [image(WHITE, "ranking_icon_1")]),
        label("Txt_Rank", (0, 0), (120, 90), 56, "#a0522d", "4", active=False)])


def head(x, size):
    # The head widget goes in as the first child once it exists.
    return node("Tran_Head", rect((x, 0), (size, size)), [image("#e9d7b8")])


def endless(x):
    return node("Tran_EndlessModeScore", rect((x, 0), (180, 70)), None, [
        node("Img_ScoreBg", rect((0, 0), (180, 70)), [image("#f6c36a")]),
        node("Img_MyScoreBg", rect((0, 0), (180, 70)), [image("#8fd0ff")], active=False),
        label("Txt_EndlessModeScore", (0, 0), (170, 64), 40, "#ffffff", "0", outline="#7a4a10")], active=False)


def my_team_member():
    return widget("Sol_TeamMyTeamMember", (1080, 232), [
        node("Img_Bg", rect((0, 0), (1040, 212)), [image(ROW_BG)]),
        node("Tran_My", rect((0, 0), (1040, 212)), [image("#ffe9a8")], active=False),
        place(-440),
        head(-300, 150),
        node("Img_Online", rect((-240, -55), (40, 40)), [image(WHITE, "team_icon_grey")]),
        node("Center", rect((-20, 0), (360, 200)), None, [
            node("Tran_Member", rect((0, 20), (360, 80)), None, [
                label("Txt_MemberName", (0, 0), (360, 80), 44, NAME_BROWN, outline="#5a2a08", shadow="#5a2a08")]),
            node("Tran_Captain", rect((0, -50), (160, 50)), [image("#e07a30")], [
                label("Txt_Captain", (0, 0), (150, 46), 32, "#ffffff", None)], active=False)]),
        endless(250),
        node("Help", rect((250, -70), (180, 60)), None, [
            label("Txt_Helps", (0, 0), (180, 60), 40, "#3b7dd8", "0")]),
        node("Levels", rect((430, 0), (150, 100)), [image("#f2c230")], [
            label("Txt_Levels", (0, 0), (140, 90), 48, "#ffffff", "0", outline="#8a5a10")])],
        components=[image(CLEAR), {"type": "Button"}])


def other_member(name, help_counts):
    children = [node("Img_Bg", rect((0, 0), (900, 165)), [image(ROW_BG)]), place(-380), head(-260, 130),
                node("Center", rect((-20, 0), (320, 160)), None, [
                    label("Txt_MemberName", (0, 15), (320, 70), 40, "#910207", outline="#5a2a08", shadow="#5a2a08"),
                    node("Tran_Captain", rect((0, -45), (150, 44)), [image("#e07a30")], [
                        label("Txt_Captain", (0, 0), (140, 40), 30, "#ffffff", None)], active=False)])]
    if help_counts:
        children.append(label("Txt_Help", (330, 0), (180, 80), 44, "#3b7dd8", "0"))
    else:
        children += [endless(220), label("Txt_Level", (370, 0), (120, 80), 44, "#b7420e", "0")]
    return captain_key(widget(name, (920, 175), children))


def captain_key(tree):
    for c in tree["root"]["children"]:
        if c["name"] == "Center":
            for part in c["children"]:
                if part["name"] == "Tran_Captain":
                    part["children"][0]["components"].append({"type": "Localization", "LocalizationKey": "team_captain"})
    return tree


def listing(name, height, extra):
    return widget(name, (1080, height), [
        extra,
        node("Badge", rect((-410, 0), (150, 150)), None, [node("Img_Badge", rect((0, 0), (150, 150)),
                                                                [image(WHITE, "team_badge_1")])]),
        label("Txt_TeamName", (-60, 30), (480, 80), 46, NAME_BROWN, align="MiddleLeft"),
        label("Txt_Member", (-60, -40), (480, 60), 40, "#6a4a2a", "0/50", align="MiddleLeft", rich=True),
        node("Btn_Join", rect((380, 0), (220, 110)), [image("#4caf50"), {"type": "Button"}], [
            node("Txt_Join", rect((0, 0), (210, 100)), text(44, "#ffffff", key="team_join", outline="#2a6a2a"))]),
        node("Btn_Check", rect((380, 0), (220, 110)), [image("#b8ae9c"), {"type": "Button"}], [
            node("Txt_Check", rect((0, 0), (210, 100)), text(40, "#ffffff", key="team_waiting"))], active=False)])


def best_team():
    # A leaderboard row: its parts under the whole-row button.
    def styled(name, pos, size, font, color, key=None, align="MiddleCenter"):
        comps = text(font, color, key=key, literal=None if key else "", outline="#7a3a10", shadow="#00000060")
        comps[0]["alignment"] = align
        return node(name, rect(pos, size), comps)
    return widget("Sol_TeamBestTeam", (1080, 200), [
        node("Btn_Click", rect((0, 0), (1040, 190)), [image(CLEAR), {"type": "Button"}], [
            node("Img_BgLight", rect((0, 0), (1040, 190)), [image(ROW_BG)]),
            node("Tran_My", rect((0, 0), (1040, 190)), [image("#d88a3a")], active=False),
            place(-440),
            node("Img_BadgeFrame", rect((-290, 0), (150, 150)), [image("#e9d7b8")], [
                node("Img_Badge", rect((0, 0), (130, 130)), [image(WHITE, "team_badge_1")])]),
            styled("Txt_TeamName", (20, 35), (400, 70), 44, "#913207", align="MiddleLeft"),
            styled("Txt_Capacity", (-80, -40), (200, 50), 32, "#a66a2f", "team_member", align="MiddleLeft"),
            node("Img_MemberBg", rect((90, -40), (140, 50)), [image("#f6e1b8")], [
                label("Txt_Member", (0, 0), (140, 50), 32, "#6a4a2a", "0/50")]),
            styled("Txt_Score", (340, 35), (240, 50), 32, "#a66a2f", "team_score"),
            label("Txt_TeamScore", (340, -30), (240, 70), 44, "#913207", "0")])])


def team_point():
    fitter = {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}
    prefix = label("Txt_PreFix", (0, 0), (200, 60), 40, "#6a4a2a", align="MiddleLeft")
    prefix["rect"].update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5]})
    prefix["components"].append(fitter)
    point = label("Txt_Point", (10, 0), (100, 60), 40, "#c0a080", "......",
                  align="MiddleCenter")
    point["rect"].update({"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5]})
    point["components"][0].update({"wrap": True, "verticalOverflow": "Truncate"})
    prefix["children"] = [point]
    suffix = label("Txt_Suffix", (0, 0), (100, 60), 40, "#b7420e", align="MiddleRight")
    suffix["rect"].update({"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5]})
    suffix["components"].append(fitter)
    return widget("Sol_Team_Point", (850, 60), [prefix, suffix])


# ---- The team window ----

ORANGE, GREEN, GREY, PANEL = "#e07a30", "#4caf50", "#a8a29a", "#fff8e8"


def keyed(name, pos, size, font, key, color="#ffffff", outline=None, active=True):
    return node(name, rect(pos, size), text(font, color, key=key, outline=outline), active=active)


def input_field(name, path, pos, size, hint_key):
    full = path + "/" + name
    return node(name, rect(pos, size), [
        image("#ffffff"),
        {"type": "InputField", "textComponent": {"ref": full + "/Txt_Text", "component": "Text"},
         "placeholder": {"ref": full + "/Txt_Placeholder", "component": "Text"}}], [
        node("Txt_Placeholder", rect((0, 0), (size[0] - 30, size[1] - 10)),
             text(38, "#b0a090", key=hint_key) if hint_key else text(38, "#b0a090", literal="")),
        node("Txt_Text", rect((0, 0), (size[0] - 30, size[1] - 10)), text(40, "#5a3a1a", literal=""))])


def plain_button(name, pos, size, color, key, font=40):
    return node(name, rect(pos, size), [image(color), {"type": "Button"}], [
        keyed("Txt_" + name[4:], (0, 0), (size[0] - 10, size[1] - 10), font, key, outline="#00000040")])


def tab(name, idle, select, pos, key):
    return node(name, rect(pos, (330, 120)), [image(CLEAR), {"type": "Button"}], [
        node(idle, rect((0, 0), (330, 120)), [image(GREY)], [keyed("Txt_Idle", (0, 0), (320, 110), 38, key)]),
        node(select, rect((0, 0), (330, 120)), [image(ORANGE)], [
            keyed("Txt_Select", (0, 0), (320, 110), 40, key, outline="#8a3a10")], active=False)])


def scroll(name, path, size):
    full = path + "/" + name
    content = node("Content", dict(rect((0, 0), (size[0], 0), anchor=(0.5, 1)), pivot=[0.5, 1]))
    return node(name, rect(stretch=True), [
        image(CLEAR),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": full + "/Content"}}], [content])


def step_row(y, label_name, label_key, reduce_name, value_name, add_name, value):
    return [keyed(label_name, (-300, y), (320, 90), 42, label_key, color="#6a4a2a"),
            plain_button(reduce_name, (0, y), (110, 100), ORANGE, "team_less", 56),
            label(value_name, (190, y), (240, 90), 42, "#5a3a1a", value),
            plain_button(add_name, (380, y), (110, 100), ORANGE, "team_more", 56)]


def create_panel(path):
    center = path + "/Tran_CreateTeam/Center"
    rows = [keyed("Txt_CreateTeamName", (-300, 470), (320, 90), 42, "team_name", color="#6a4a2a"),
            input_field("Ipt_CreateTeamName", center, (190, 470), (520, 110), "team_name_hint"),
            keyed("Txt_TeamHead", (-300, 280), (320, 90), 42, "team_logo", color="#6a4a2a"),
            node("Img_TeamHead", rect((60, 280), (170, 170)), [image(WHITE, "team_badge_1")]),
            plain_button("Btn_ChangeHeadBtn", (310, 280), (230, 100), ORANGE, "team_change_badge", 36),
            keyed("Txt_TeamDesc", (-300, 90), (320, 90), 42, "team_describe", color="#6a4a2a"),
            input_field("Ipt_CreateTeamDesc", center, (190, 90), (520, 150), "team_desc_hint")]
    rows += step_row(-110, "Txt_TeamJoinLimit", "team_typechoice", "Btn_JoinLimitReduce", "Txt_JoinLimit",
                     "Btn_JoinLimitAdd", "")
    rows += step_row(-280, "Txt_TeamLvLimit", "team_needlevel", "Btn_LvLimitReduce", "Txt_LvLimit",
                     "Btn_LvLimitAdd", "0")
    gold = lambda n: node(n, rect((60, -30), (200, 50)), text(38, "#ffffff", literal="100", outline="#8a5a10"))
    rows.append(node("Btn_CreateBtn", rect((0, -480), (420, 150)), [image(CLEAR), {"type": "Button"}], [
        node("Tran_CreateBtnGreen", rect((0, 0), (420, 150)), [image(GREEN)], [
            keyed("Txt_Create", (0, 25), (400, 70), 46, "team_create", outline="#2a6a2a"),
            node("Img_Gold", rect((-40, -30), (50, 50)), [image("#f2c230")]), gold("Txt_CostGoldGreen")],
             active=False),
        node("Tran_CreateBtnGray", rect((0, 0), (420, 150)), [image(GREY)], [
            keyed("Txt_Create", (0, 25), (400, 70), 46, "team_create"),
            node("Img_Gold", rect((-40, -30), (50, 50)), [image("#d8c890")]), gold("Txt_CostGoldGray")])]))
    return node("Tran_CreateTeam", rect((0, -80), (1000, 1360)), [image(PANEL)], [
        keyed("Txt_CreateTeamTips", (0, 610), (900, 100), 38, "team_create_tips", color="#8a6a4a"),
        node("Center", rect((0, -40), (1000, 1200)), None, rows)], active=False)


def team_in_view(path):
    # The header under the tabs, then the Chat and My Team tabs sharing the space above the close button.
    chat_select = tab("Btn_Chat", "Tran_ChatIdle", "Tran_ChatSelect", (-345, 0), "team_chat")
    chat_select["children"][1]["children"].append(
        label("Txt_ChatMemberSelect", (110, 35), (100, 40), 28, "#ffffff", "", outline="#8a3a10"))
    header = node("Tran_TeamInfo", rect((0, -170), (1040, 190)), [image(PANEL)], [
        node("TeamBadge", rect((-420, 0), (160, 160)), None, [
            node("Img_TeamBadge", rect((0, 0), (150, 150)), [image(WHITE, "team_badge_1")])]),
        label("Txt_TeamName", (-60, 35), (520, 80), 48, NAME_BROWN, "", align="MiddleLeft"),
        label("Txt_TeamMemberCount", (-60, -40), (520, 64), 38, "#6a4a2a", "", align="MiddleLeft", rich=True),
        plain_button("Btn_TeamInfo", (390, 0), (200, 110), ORANGE, "team_info", 40)])
    top = node("TopPage", rect((0, 690), (1080, 130)), None, [
        chat_select,
        tab("Btn_MyTeam", "Tran_MyTeamIdle", "Tran_MyTeamSelect", (0, 0), "team_my_team"),
        tab("Btn_TeamInSerachTeamTeam", "Tran_TeamInSerachTeamIdle", "Tran_TeamInSerachTeamSelect", (345, 0),
            "team_search"), header])
    chat_path = path + "/Tran_Chat"
    life = node("Btn_RequestLife", rect((400, 0), (230, 130)), [image(CLEAR), {"type": "Button"}], [
        node("Tran_RequestLifeShow", rect((0, 0), (230, 130)), [image(GREEN)], [
            node("Img_Life", rect((-70, 0), (64, 64)), [image("#e8465a")]),
            keyed("Txt_RequestLife", (35, 0), (150, 110), 34, "team_ask_life", outline="#2a6a2a")]),
        node("Tran_RequestLifeWait", rect((0, 0), (230, 130)), [image(GREY)], [
            node("Img_Hourglass", rect((-70, 0), (44, 64)), [image("#d8c890")]),
            label("Txt_RequestLifeWait", (35, 0), (150, 110), 34, "#ffffff", "", outline="#5a5a5a")],
             active=False)])
    chat = node("Tran_Chat", rect((0, -175), (1080, 1190)), None, [
        # The list runs on under the input bar, which the list's extra area at its end keeps the last
        # message above.
        node("Mask", rect((0, 0), (1080, 1190)), [image("#ffffff20"), {"type": "RectMask2D"}],
             [scroll("Tran_ChatScroll", chat_path + "/Mask", (1080, 1190))]),
        node("Tran_ChatBottom", rect((0, -515), (1080, 160)), [image(PANEL)], [
            node("SendMessage", rect((-130, 0), (760, 110)), None, [
                input_field("Ipt_SendMessage", chat_path + "/Tran_ChatBottom/SendMessage", (0, 0), (760, 110),
                            "team_chat_hint")]),
            life]),
        node("Tran_FloatTip", rect(stretch=True))], active=False)
    pos = node("Pos", rect((0, 0), (440, 300)), None, [
        node("Tran_TeamMemberTipsArrowUp", rect((0, 160), (60, 30)), [image(PANEL)], active=False),
        node("Tran_TeamMemberTipsArrowDown", rect((0, -160), (60, 30)), [image(PANEL)], active=False),
        node("Img_TipsBg", rect((0, 0), (440, 300)), [image(PANEL)]),
        plain_button("Btn_TeamMemberTips", (0, 70), (380, 110), ORANGE, "team_kick_member", 38),
        plain_button("Btn_ChangeCaptainTips", (0, -70), (380, 110), GREEN, "team_make_captain", 38)])
    my_team = node("Tran_MyTeam", rect((0, -175), (1080, 1190)), None, [
        node("Mask", rect(stretch=True), [image("#ffffff20"), {"type": "RectMask2D"}],
             [scroll("Scrr_MyTeamMember", path + "/Tran_MyTeam/Mask", (1080, 1190))]),
        node("Tran_TeamMemberTips", dict(rect((0, 0), (440, 300)), pivot=[0.5, 1]),
             [{"type": "Animator", "controller": "Permanent_AwardPreview_Controller"}], [pos], active=False)],
        active=False)
    return node("Tran_TeamIn", rect(stretch=True), None, [top, chat, my_team], active=False)


def page_team():
    online = "SafePanel/Tran_Online"
    out = online + "/Tran_TeamOut"
    search = online + "/Tran_SearchTeam"
    top = node("TopPage", rect((0, 690), (1080, 130)), None, [
        tab("Btn_RecommendTeam", "Tran_RecommendIdle", "Tran_RecommendSelect", (-345, 0), "team_recommend"),
        tab("Btn_CreateTeam", "Tran_CreateTeamIdle", "Tran_CreateTeamSelect", (0, 0), "team_create"),
        tab("Btn_TeamOutSearchTeam", "Tran_TeamOutSearchTeamIdle", "Tran_TeamOutSearchTeamSelect", (345, 0),
            "team_search")])
    recommend = node("Tran_RecommendTeam", rect((0, -80), (1080, 1360)), None, [
        node("Mask", rect(stretch=True), [image("#ffffff20"), {"type": "RectMask2D"}],
             [scroll("Tran_TeamOutScroll", out + "/Tran_RecommendTeam/Mask", (1080, 1360))]),
        keyed("Tran_NoTeamTeamOut", (0, 0), (900, 120), 44, "team_no_team", active=False)], active=False)
    search_panel = node("Tran_SearchTeam", rect((0, -80), (1080, 1360)), [{"type": "Canvas"}], [
        node("Tran_SearchTeam_Top", rect((0, 580), (1040, 200)), [image(PANEL)], [
            keyed("Txt_SearchTeamTips", (0, 60), (1000, 70), 34, "team_search_hint", color="#8a6a4a"),
            node("Input", rect((-120, -30), (700, 110)), None, [
                input_field("Ipt_SearchTeam", search + "/Tran_SearchTeam_Top/Input", (0, 0), (700, 110), None)]),
            plain_button("Btn_SearchTeam", (370, -30), (240, 110), GREEN, "team_search")]),
        node("Tran_SearchTeam_Down", rect((0, -110), (1080, 1140)), None, [
            keyed("Tran_SearchNoTeam", (0, 200), (900, 120), 44, "team_search_none", active=False),
            node("Mask", rect(stretch=True), [image(CLEAR), {"type": "RectMask2D"}],
                 [dict(scroll("Tran_SearchTeamScroll", search + "/Tran_SearchTeam_Down/Mask", (1080, 1140)),
                       active=False)])])], active=False)
    team_in = team_in_view(online + "/Tran_TeamIn")
    close = plain_button("Btn_Close", (0, 110), (420, 130), GREEN, "common_close", 52)
    close["rect"]["anchorMin"] = close["rect"]["anchorMax"] = [0.5, 0]
    return {"format": 1, "root": node("Page_Team", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}, image("#3a5a8a")], [
        node("SafePanel", rect(stretch=True), None, [
            keyed("Txt_Title", (0, 850), (800, 110), 64, "team_title", outline="#1a2a4a"),
            node("Tran_Online", rect(stretch=True), None, [
                node("Tran_TeamOut", rect(stretch=True), None, [top, recommend, create_panel(out)]),
                search_panel, team_in], active=False),
            node("Tran_NoNetWork", rect((0, 0), (900, 400)), [image(PANEL)], [
                keyed("Txt_NoNetWork", (0, 0), (860, 300), 44, "team_no_network", color="#6a4a2a")], active=False),
            node("Tran_Loading", rect(stretch=True), [image("#00000060")], [
                node("Tran_Spinner", rect((0, 60), (160, 60))),
                keyed("Txt_Connecting", (0, -40), (800, 90), 44, "team_connecting")], active=False),
            node("Bottom", dict(rect((0, 0), (1080, 240), anchor=(0.5, 0)), pivot=[0.5, 0]), None, [close])])])}


def team_badge():
    return widget("Sol_TeamBadge", (140, 140), [
        node("Btn_Badge", rect((0, 0), (140, 140)), [image(CLEAR), {"type": "Button"}], [
            node("Tran_Select", rect((0, 0), (140, 140)), [image("#f2c23080")], [
                node("Img_Tick", rect((45, -45), (40, 40)), [image(GREEN)])], active=False),
            node("Img_Icon", rect((0, 0), (120, 120)), [image(WHITE, "team_badge_1")])])])


def page_select_badge():
    # Six a row: the 24 badges of the largest count in four rows.
    grid = {"type": "GridLayoutGroup", "cellSize": [140, 140], "spacing": [12, 12],
            "startCorner": "UpperLeft", "constraint": "FixedColumnCount",
            "constraintCount": 6}
    close = plain_button("Btn_Close", (0, -560), (380, 120), GREEN, "common_close", 48)
    return {"format": 1, "root": node("Page_TeamSelectTeamBadge", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (980, 1300)), [image(PANEL)]),
            keyed("Txt_Title", (0, 560), (800, 100), 52, "team_logo", color="#6a4a2a"),
            node("Tran_Scroll", rect((0, 0), (920, 960)), None, [
                node("Tran_BadgeItemPar", rect((0, 0), (920, 960)), [grid])]),
            close])])}


def page_lock_tips():
    row = {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
           "childControlWidth": False, "childControlHeight": False,
           "childForceExpandWidth": False, "childForceExpandHeight": False}
    close = plain_button("Btn_Close", (0, -300), (380, 120), GREEN, "common_ok", 48)
    return {"format": 1, "root": node("Page_TeamLockTIps", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (900, 800)), [image(PANEL)]),
            node("Center", rect((0, 60), (860, 500)), None, [
                node("Tran_Effect", rect((0, 150), (200, 200)), [image(WHITE, "team_badge_1")]),
                node("Tran_Tips_1", rect((0, -40), (840, 120)), [row], [
                    node("Txt_Tips", rect((0, 0), (820, 110)), text(44, "#6a4a2a", literal=""))]),
                node("Tran_Tips_2", rect((0, -170), (840, 90)), [row], [
                    node("Txt_Tips2", rect((0, 0), (820, 80)), text(36, "#8a6a4a", key="team_lock_tips2"))])]),
            close])])}


def team_card(with_join):
    # The card both info pages share: badge, name, description, member count and four info lines.
    points = node("Points", rect((0, -190), (900, 300)), None, [
        node(name, rect((0, 105 - 70 * i), (850, 64))) for i, name in
        enumerate(["Tran_TeamScore", "Tran_WeekHelp", "Tran_LevelLimit", "Tran_TeamType"])])
    top = [node("Badge", rect((-330, 150), (200, 200)), None, [
               node("Img_Badge", rect((0, 0), (180, 180)), [image(WHITE, "team_badge_1")])]),
           label("Txt_TeamName", (90, 200), (560, 80), 50, NAME_BROWN, "", align="MiddleLeft"),
           label("Txt_Member", (90, 130), (560, 60), 38, "#6a4a2a", "", align="MiddleLeft", rich=True),
           label("Txt_TeamDesc", (0, 10), (860, 110), 34, "#8a6a4a", ""),
           points]
    if with_join:
        top.append(node("Tran_BtnPar", rect((0, -400), (900, 130)), None, [
            plain_button("Btn_JustJoin", (0, 0), (400, 120), GREEN, "team_join", 46),
            plain_button("Btn_RequestJoin", (0, 0), (400, 120), ORANGE, "team_request_join", 42)]))
    return node("Top", rect((0, 380), (960, 1000)), None, top)


def page_team_info():
    path = "SafePanel/Center"
    return {"format": 1, "root": node("Page_TeamInfo", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (1000, 1800)), [image(PANEL)]),
            plain_button("Btn_Close", (440, 840), (90, 90), "#d9534f", "team_close_mark", 48),
            team_card(True),
            node("Center", rect((0, -500), (940, 760)), [image("#00000010")], [
                dict(scroll("Tran_Scroll", path, (940, 760)), rect=rect(stretch=True)),
                dict(scroll("Tran_Scroll_Help", path, (940, 760)), rect=rect(stretch=True), active=False)]),
            node("Tran_Loading", rect(stretch=True), None, [node("Tran_Spinner", rect((0, 0), (160, 60)))],
                 active=False)])])}


def page_team_info_self():
    return {"format": 1, "root": node("Page_TeamInfoSelf", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 100), (1000, 1200)), [image(PANEL)]),
            plain_button("Btn_Close", (440, 640), (90, 90), "#d9534f", "team_close_mark", 48),
            team_card(False),
            node("Btns", rect((0, -360), (900, 130)), None, [
                plain_button("Btn_Edit", (-220, 0), (380, 120), ORANGE, "team_edit", 44),
                plain_button("Btn_Leave", (220, 0), (380, 120), "#d9534f", "team_leave", 44)])])])}


def page_create_name():
    center = "SafePanel/Tran_Center"
    ok = node("Btn_OkBtn", rect((0, -170), (420, 140)), [image(CLEAR), {"type": "Button"}], [
        node("Tran_OkBtnGreen", rect((0, 0), (420, 140)), [image(GREEN)], [
            keyed("Txt_Ok", (0, 0), (400, 120), 48, "common_ok", outline="#2a6a2a")], active=False),
        node("Tran_OkBtnGray", rect((0, 0), (420, 140)), [image(GREY)], [
            keyed("Txt_Ok", (0, 0), (400, 120), 48, "common_ok")])])
    return {"format": 1, "root": node("Page_TeamCreateName", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Tran_Center", rect((0, 0), (900, 620)), [image(PANEL)], [
                keyed("Txt_Title", (0, 220), (680, 100), 50, "team_choose_name", color="#6a4a2a"),
                plain_button("Btn_Close", (390, 250), (90, 90), "#d9534f", "team_close_mark", 48),
                node("Input", rect((0, 30), (760, 120)), None, [
                    input_field("Ipt_CreateName", center + "/Input", (0, 0), (760, 120), "team_title_name")]),
                ok])])])}


def page_self_edit():
    center = "SafePanel/Center"
    rows = [keyed("Txt_TeamName", (-300, 470), (320, 90), 42, "team_name", color="#6a4a2a"),
            label("Txt_TeamNameInfo", (190, 470), (520, 90), 44, NAME_BROWN, ""),
            keyed("Txt_TeamHead", (-300, 280), (320, 90), 42, "team_logo", color="#6a4a2a"),
            node("Img_TeamHead", rect((60, 280), (170, 170)), [image(WHITE, "team_badge_1")]),
            plain_button("Btn_ChangeHeadBtn", (310, 280), (230, 100), ORANGE, "team_change_badge", 36),
            keyed("Txt_TeamDesc", (-300, 90), (320, 90), 42, "team_describe", color="#6a4a2a"),
            input_field("Ipt_CreateTeamDesc", center, (190, 90), (520, 150), "team_desc_hint")]
    rows += step_row(-110, "Txt_TeamJoinLimit", "team_typechoice", "Btn_JoinLimitReduce", "Txt_JoinLimit",
                     "Btn_JoinLimitAdd", "")
    rows += step_row(-280, "Txt_TeamLvLimit", "team_needlevel", "Btn_LvLimitReduce", "Txt_LvLimit",
                     "Btn_LvLimitAdd", "0")
    rows.append(plain_button("Btn_SaveBtn", (0, -480), (420, 140), GREEN, "team_save", 48))
    return {"format": 1, "root": node("Page_TeamSelfInfoEdit", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, -40), (1000, 1300)), [image(PANEL)]),
            plain_button("Btn_Close", (440, 560), (90, 90), "#d9534f", "team_close_mark", 48),
            node("Center", rect((0, -40), (1000, 1200)), None, rows)])])}


def page_leave():
    return {"format": 1, "root": node("Page_TeamLeave", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (900, 700)), [image(PANEL)]),
            keyed("Txt_Question", (0, 120), (820, 220), 46, "team_leave_ask", color="#6a4a2a"),
            plain_button("Btn_Close", (390, 290), (90, 90), "#d9534f", "team_close_mark", 48),
            plain_button("Btn_Cancel", (-200, -200), (340, 120), GREY, "common_cancel", 46),
            plain_button("Btn_Ok", (200, -200), (340, 120), "#d9534f", "team_leave_ok", 46)])])}


def page_expel():
    # The question holds the coloured member name, so it reads rich text.
    return {"format": 1, "root": node("Page_TeamExpelMember", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (900, 700)), [image(PANEL)]),
            label("Txt_Tips", (0, 100), (800, 260), 46, "#6a4a2a", "", rich=True),
            plain_button("Btn_Close", (390, 290), (90, 90), "#d9534f", "team_close_mark", 48),
            plain_button("Btn_Cancel", (-200, -200), (340, 120), GREY, "common_cancel", 46),
            plain_button("Btn_Ok", (200, -200), (340, 120), "#d9534f", "common_ok", 46)])])}


def page_replace():
    def side(x, which, key):
        return [keyed("Txt_" + which + "Label", (x, 170), (340, 70), 36, key, color="#8a6a4a"),
                node("Img_" + which + "TeamHead", rect((x, 30), (180, 180)), [image(WHITE, "team_badge_1")]),
                label("Txt_" + which + "TeamName", (x, -110), (360, 80), 42, NAME_BROWN, "")]
    return {"format": 1, "root": node("Page_TeamReplace", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Panel", rect((0, 0), (940, 900)), [image(PANEL)]),
            keyed("Txt_Question", (0, 340), (700, 100), 48, "team_replace_ask", color="#6a4a2a"),
            plain_button("Btn_Close", (410, 390), (90, 90), "#d9534f", "team_close_mark", 48),
            node("Tran_Center", rect((0, 20), (900, 420)), None,
                 side(-230, "Current", "team_replace_current") +
                 [label("Txt_Arrow", (0, 30), (120, 100), 80, ORANGE, ">")] +
                 side(230, "New", "team_replace_new")),
            plain_button("Btn_Cancel", (-210, -320), (340, 120), GREY, "common_cancel", 46),
            plain_button("Btn_Ok", (210, -320), (340, 120), GREEN, "common_ok", 46)])])}


def energy_item():
    return widget("Sol_TeamEnergyItem", (860, 150), [
        node("Btn_All", rect((0, 0), (860, 150)), [image(ROW_BG), {"type": "Button"}], [
            node("Img_Icon", rect((-350, 0), (110, 110)), [image(WHITE, "icon_mail_life")]),
            label("Txt_From", (-60, 0), (440, 100), 42, NAME_BROWN, "", align="MiddleLeft"),
            plain_button("Btn_Claim", (300, 0), (220, 100), GREEN, "team_claim", 40)])])


def page_energy():
    have = "SafePanel/Tran_HaveEnergy/Tran_Mask/Scrr_Energy"
    rows = node("Tran_Energys", dict(rect((0, 0), (860, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), [
        {"type": "VerticalLayoutGroup", "spacing": 16, "childAlignment": "UpperCenter",
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False, "padding": [0, 0, 16, 16]},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    have_panel = node("Tran_HaveEnergy", rect((0, -60), (900, 1000)), None, [
        node("Tran_Mask", rect((0, 0), (900, 1000)), [image(CLEAR), {"type": "RectMask2D"}], [
            node("Scrr_Energy", rect(stretch=True), [
                image(CLEAR),
                {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
                 "content": {"ref": have + "/Tran_Energys"}}], [rows])])])
    ask = node("Btn_AskLive", rect((0, -200), (460, 130)), [image(GREEN), {"type": "Button"}], [
        node("Tran_ToTeam", rect((0, 0), (440, 120)), None, [
            keyed("Txt_ToTeam", (0, 0), (440, 110), 44, "team_to_team", outline="#2a6a2a")]),
        node("Tran_Join", rect((0, 0), (440, 120)), None, [
            keyed("Txt_Join", (0, 0), (440, 110), 44, "team_join_team", outline="#2a6a2a")], active=False)])
    no_panel = node("Tran_NoEnergy", rect((0, -60), (900, 1000)), None, [
        node("Img_Heart", rect((0, 180), (200, 200)), [image("#ffffff80", "icon_mail_life")]),
        keyed("Txt_NoEnergy", (0, 0), (820, 120), 42, "team_no_energy", color="#8a6a4a"),
        ask], active=False)
    return {"format": 1, "root": node("Page_TeamEnergy", rect(stretch=True), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("SafePanel", rect(stretch=True), None, [
            node("Img_Frame_1", rect((0, 0), (1000, 1400)), [image(PANEL)]),
            node("Img_Frame_2", rect((0, 620), (1000, 160)), [image(ORANGE)]),
            node("Img_Frame_3", rect((0, -75), (920, 990)), [image("#f3e6cc")]),
            keyed("Txt_Title", (0, 620), (760, 110), 56, "team_energy_title", outline="#8a3a10"),
            plain_button("Btn_Close", (440, 640), (90, 90), "#d9534f", "team_close_mark", 48),
            keyed("Txt_TotalLive", (-80, 480), (560, 80), 40, "team_total_live", color="#6a4a2a"),
            node("Img_CountHeart", rect((250, 480), (80, 80)), [image(WHITE, "icon_mail_life")]),
            label("Txt_EnergysCount", (340, 480), (100, 80), 44, NAME_BROWN, "0"),
            have_panel, no_panel])])}


LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("team_captain", "队长", "Captain"),
    ("team_join", "加入", "Join"),
    ("team_waiting", "审核中", "Waiting"),
    ("team_title", "团队", "Teams"),
    ("team_recommend", "推荐", "Suggested"),
    ("team_create", "创建", "Create"),
    ("team_search", "搜索", "Search"),
    ("team_no_team", "暂时没有推荐的团队", "No teams to recommend right now"),
    ("team_search_none", "没有找到团队", "No team found"),
    ("team_no_network", "网络连接失败，请稍后再试", "No connection. Please try again later."),
    ("team_name", "团队名称", "Team name"),
    ("team_logo", "团队徽章", "Badge"),
    ("team_describe", "团队描述", "Description"),
    ("team_typechoice", "加入方式", "Joining"),
    ("team_needlevel", "等级要求", "Level needed"),
    ("team_open", "任何人可加入", "Anyone"),
    ("team_needcheck", "需要审核", "On approval"),
    ("team_name_tips2", "含有不允许的字符，请重新输入", "That text holds characters that are not allowed"),
    ("team_build_tips1", "达到{0}级后可设置更高的等级要求", "Reach level {0} to set a higher level"),
    ("team_build_tips2", "团队名称至少需要{0}个字符", "A team name needs at least {0} characters"),
    ("team_search_tips", "请至少输入{0}个字符", "Type at least {0} characters"),
    ("team_find_tips2", "搜索内容含有不允许的词", "That search holds a word that is not allowed"),
    ("team_create_tips", "创建团队，和朋友一起闯关", "Found a team and play with friends"),
    ("team_change_badge", "更换", "Change"),
    ("team_name_hint", "输入团队名称", "Type a team name"),
    ("team_desc_hint", "介绍一下你的团队", "Say something about your team"),
    ("team_search_hint", "输入团队名称搜索", "Search teams by name"),
    ("team_connecting", "连接中…", "Connecting…"),
    ("team_uclock_text6", "通过第{0}关后解锁团队", "Teams open once you pass level {0}"),
    ("team_lock_tips2", "和朋友一起组队，互送体力", "Team up with friends and send each other lives"),
    ("team_leave_ask", "确定要离开团队吗？", "Leave your team?"),
    ("team_leave_ok", "离开", "Leave"),
    ("team_close_mark", "×", "×"),
    ("team_less", "-", "-"),
    ("team_chat", "聊天", "Chat"),
    ("team_my_team", "我的团队", "My team"),
    ("team_info", "信息", "Info"),
    ("team_member", "成员", "Members"),
    ("team_ask_life", "求助体力", "Ask lives"),
    ("team_chat_hint", "说点什么……", "Say something..."),
    ("team_kick_member", "移出团队", "Remove"),
    ("team_make_captain", "任命队长", "Make captain"),
    ("team_score", "团队积分", "Team score"),
    ("team_type", "加入方式", "Joining"),
    ("team_request_join", "申请加入", "Ask to join"),
    ("team_edit", "编辑", "Edit"),
    ("team_leave", "离开", "Leave"),
    ("team_jionlimit", "通过第{0}关后才能加入团队", "Pass level {0} to join a team"),
    ("team_apply_tips1", "团队已满", "This team is full"),
    ("team_apply_tips2", "你的等级不够", "Your level is too low for this team"),
    ("team_apply_tips3", "你已经在团队中了", "You are already in a team"),
    ("team_apply_tips4", "已发送申请", "Request sent"),
    ("team_choose_name", "设置你的名字", "Choose your name"),
    ("team_title_name", "输入名字", "Type a name"),
    ("team_name_tips1", "名字至少需要{0}个字符", "A name needs at least {0} letters"),
    ("team_save", "保存", "Save"),
    ("fly_hour", "小时", "h"),
    ("fly_min", "分钟", "m"),
    ("life_use_tips03", "请求体力冷却中，稍后再试", "You asked for lives a moment ago; try again later"),
    ("life_use_tips04", "你已有{0}个未领取的体力", "You already have {0} lives to collect"),
    ("team_more", "+", "+"),
    ("team_askleave_text", "确定要将{0}移出团队吗？", "Remove {0} from the team?"),
    ("team_askleave_text2", "{0}已被移出团队", "{0} was removed from the team"),
    ("teamchat_004", "确定要把{0}的队长转让给{1}吗？", "Make {1} the captain of {0}?"),
    ("teamchat_006", "队长已转让", "You handed the captaincy over"),
    ("team_change_tips", "更换团队失败，请稍后再试", "Could not change teams. Please try again later."),
    ("team_replace_ask", "确定要更换团队吗？", "Change teams?"),
    ("team_replace_current", "当前团队", "Your team"),
    ("team_replace_new", "新团队", "New team"),
    ("life_use_tips05", "体力已满", "Your lives are full"),
    ("team_energy_title", "收到的体力", "Lives from your team"),
    ("team_total_live", "可领取的体力", "Lives to collect"),
    ("team_claim", "领取", "Collect"),
    ("team_to_team", "去团队", "Go to team"),
    ("team_join_team", "加入团队", "Join a team"),
    ("team_no_energy", "还没有队友送来的体力", "No lives from team mates yet"),
]


def main():
    templates = {
        "Sol_TeamMyTeamMember": captain_key(my_team_member()),
        "Sol_TeamMember": other_member("Sol_TeamMember", False),
        "Sol_TeamMember_Help": other_member("Sol_TeamMember_Help", True),
        "Sol_TeamRecommendTeam": listing("Sol_TeamRecommendTeam", 232,
                                         node("Img_BgLight", rect((0, 0), (1040, 212)), [image(ROW_BG)])),
        "Sol_TeamSearchTeam": listing("Sol_TeamSearchTeam", 202,
                                      node("Img_Frame", rect((0, 0), (1040, 192)), [image(ROW_BG)])),
        "Sol_Team_Point": team_point(),
        "Sol_TeamBestTeam": best_team(),
        "Page_Team": page_team(),
        "Sol_TeamBadge": team_badge(),
        "Page_TeamSelectTeamBadge": page_select_badge(),
        "Page_TeamLockTIps": page_lock_tips(),
        "Page_TeamLeave": page_leave(),
        "Page_TeamExpelMember": page_expel(),
        "Page_TeamReplace": page_replace(),
        "Page_TeamEnergy": page_energy(),
        "Sol_TeamEnergyItem": energy_item(),
        "Page_TeamInfo": page_team_info(),
        "Page_TeamInfoSelf": page_team_info_self(),
        "Page_TeamCreateName": page_create_name(),
        "Page_TeamSelfInfoEdit": page_self_edit(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, drawn in sprites().items():
        mb.write_look_sprite(name, drawn)
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

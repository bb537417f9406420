#!/usr/bin/env python3
"""Writes the profile pages' templates under assets/ui/templates/ (the three head widgets), the sprites
they name under assets/ui/sprites/ and their language rows. Plain authored shapes and colours; the
same bytes on every run."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_end_pages as me  # noqa: E402  (the framed pop-ups)
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget, page, safe, button = (mb.node, mb.rect, mb.image, mb.text, mb.widget, mb.page,
                                                       mb.safe, mb.button)
WHITE, CLEAR, BROWN, GREEN = mb.WHITE, mb.CLEAR, mb.BROWN, mb.GREEN
label = me.label

HEAD = 160   # the frame's side; the face sits inside its ring
FACE = 130


def passive(components):
    # Pictures over a head let its taps through to the button below.
    for c in components:
        if c["type"] == "Image":
            c["raycastTarget"] = False
    return components


def face_and_frame(icon_path_prefix=""):
    return [node("Img_Icon", rect((0, 0), (FACE, FACE)), passive([image(WHITE, "head_1")])),
            node("Img_Frame", rect((0, 0), (HEAD, HEAD)), passive([image(WHITE, "set_face_k_2")]))]


def red_dot(pos):
    return node("Img_RedDot", rect(pos, (44, 44)), passive([image(WHITE, "com_red_dot")]), active=False)


def sol_prop_head():
    # A row's head: the background and button are the row's to switch off.
    return widget("Sol_Prop_Head", (HEAD, HEAD), [node("Tran_Obj", rect((0, 0), (HEAD, HEAD)), None,
                                                       face_and_frame())],
                  [image(CLEAR), {"type": "Button"}])


def sol_prop_head_information():
    lock = node("Tran_Lock", rect((0, 0), (HEAD, HEAD)), None, [
        node("Btn_Lock", rect((0, 0), (HEAD, HEAD)), [image("#20202070")], [
            node("Img_Lock", rect((0, 0), (64, 64)), passive([image(WHITE, "com_lock")]))])], active=False)
    limit = node("Tran_LimitTime", rect((0, -62), (150, 40)), passive([image("#304060c0")]), [
        node("Txt_LimitTime", rect((0, 0), (150, 40)), text(26, WHITE, literal=""))], active=False)
    selected = node("Tran_Selected", rect((0, 0), (HEAD, HEAD)), None, [
        node("Img_Tick", rect((52, -52), (52, 52)), passive([image(WHITE, "com_tick")]))], active=False)
    return widget("Sol_Prop_Head_Information", (HEAD, HEAD),
                  face_and_frame() + [limit, selected, red_dot((58, 58)), lock],
                  [image(CLEAR), {"type": "Button"}])


def sol_prop_head_settings():
    return widget("Sol_Prop_Head_Settings", (HEAD, HEAD), face_and_frame() + [red_dot((58, 58))],
                  [image(CLEAR), {"type": "Button"}])


# ---- The profile page and the name editor ----

def framed(height, title_key, close_path_in_frame=True):
    # A cream frame with its title band; the close button sits in the frame or beside it.
    top = height / 2 - 80
    parts = [
        node("Img_Frame1", rect((0, 0), (1000, height)), [mb.look_image("frame_com1_bg2")]),
        node("Img_Frame3", rect((0, top), (1000, 160)), [mb.look_image("frame_com2_bg2")]),
        node("Txt_Title", rect((0, top), (740, 110)), text(64, "#f3e8ab", key=title_key, shadow="#2e4dac",
                                                           outline="#2e4dac")),
    ]
    close = node("Btn_Close", rect((440, top + 10), (110, 110)),
                 [mb.look_image("common_button_close"), {"type": "Button"}],
                 [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])
    if close_path_in_frame:
        parts.append(close)
    return parts, close


def ok_button(name, pos, key="btn_ok"):
    return button(name, pos, (460, 150), GREEN, [
        label("Txt_" + name[len("Btn_"):], (0, 0), (440, 130), 56, key=key, color=WHITE, outline="#2f7a32")])


def input_field(name, path, pos, size, placeholder_name):
    full = path + "/" + name
    return node(name, rect(pos, size), [
        image("#ffffff", "frame_com2_bg1", sliced=True),
        {"type": "InputField", "textComponent": {"ref": full + "/Txt_Text", "component": "Text"},
         "placeholder": {"ref": full + "/" + placeholder_name, "component": "Text"}}], [
        node(placeholder_name, rect((0, 0), (size[0] - 40, size[1] - 10)), text(44, "#b0a090", literal="")),
        node("Txt_Text", rect((0, 0), (size[0] - 40, size[1] - 10)), text(46, "#5a3a1a", literal=""))])


def page_edit_name():
    frame, close = framed(760, "setting_name_title", close_path_in_frame=False)
    close["rect"]["anchoredPosition"] = [440, 310]
    return page("Page_EditName", [safe([
        node("Frame", rect((0, 0), (1000, 760)), children=frame),
        node("Center", rect((0, 20), (900, 300)), children=[
            node("Input", rect((0, 40), (820, 130)), children=[
                input_field("Ipt_CreateName", "SafePanel/Center/Input", (0, 0), (820, 130), "Txt_LastUserName")]),
            label("Txt_Rule", (0, -90), (820, 90), 38, key="setting_name_rule")]),
        ok_button("Btn_Ok", (0, -250)),
        close])])


def page_edit_information():
    frame, _ = framed(1560, "setting_profile_title")
    grid = {"type": "MyGridLayoutGroup", "cellSize": [HEAD, HEAD], "spacing": [48, 40],
            "constraint": "FixedColumnCount", "constraintCount": 4, "childAlignment": "UpperCenter",
            "padding": [0, 0, 20, 20]}
    content = node("Tran_Head", dict(rect((0, 0), (860, 0), anchor=(0.5, 1)), pivot=[0.5, 1]),
                   [grid, {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    path = "SafePanel/Head/Image/Mask/Scrr_HeadList"
    heads = node("Head", rect((0, -60), (900, 1000)), children=[
        node("Image", rect((0, 0), (900, 1000)), [mb.look_image("frame_com2_bg1")], [
            node("Mask", rect((0, 0), (880, 980)), [image(CLEAR), {"type": "RectMask2D"}], [
                node("Scrr_HeadList", rect(stretch=True), [
                    image(CLEAR),
                    {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
                     "content": {"ref": path + "/Tran_Head"}}], [content])])])])
    name = node("Name", rect((0, 560), (900, 130)), children=[
        node("Img_NameBg", rect((-60, 0), (700, 110)), [mb.look_image("frame_com2_bg1")]),
        label("Txt_UserName", (-60, 0), (660, 100), 52, literal=""),
        button("Btn_EditName", (360, 0), (150, 110), "#3b7dd8", [
            label("Txt_EditName", (0, 0), (140, 100), 40, key="setting_edit", color=WHITE, outline="#2e4dac")])])
    return page("Page_EditInformation", [safe([
        node("Frame", rect((0, 0), (1000, 1560)), children=frame), name, heads, ok_button("Btn_OK", (0, -660))])])


# ---- The settings page ----

def switch(name, pos, key):
    # The track group sits under the word; the knob moves between -70 and +70 over it.
    y = -30
    return node("Tran_" + name, rect(pos, (440, 200)), None, [
        label("Txt_" + name + "Label", (0, 55), (440, 70), 44, key=key),
        node("Img_Bg_" + name, rect((0, y), (180, 86)), passive([image(WHITE, "setting_track_off", sliced=True)])),
        node("Img_Frame_" + name, rect((0, y), (180, 86)), passive([image(WHITE, "setting_track_on", sliced=True)])),
        # Drawn on: the page shows one word and moves the knob to its side.
        label("Txt_" + name + "On", (-45, y), (70, 60), 30, key="setting_on", color=WHITE),
        label("Txt_" + name + "Off", (45, y), (70, 60), 30, key="setting_off", color="#6a6a6a", active=False),
        node("Img_Point_" + name, rect((70, y), (78, 78)), passive([image(WHITE, "setting_knob")])),
        node("Btn_" + name, rect((0, y), (240, 110)), [image(CLEAR), {"type": "Button"}]),
    ])


def wide_button(name, pos, size, color, key, children=()):
    return button(name, pos, size, color, [
        label("Txt_" + name[len("Btn_"):], (0, 0), (size[0] - 20, size[1] - 20), 40, key=key, color=WHITE,
              outline="#2e4dac")] + list(children))


TOP = (0.5, 1)  # the frame's top edge: its height follows the channel and the device


def page_settings():
    frame = [
        node("Img_Title", rect((0, -80), (1028, 160), anchor=TOP), [mb.look_image("frame_com2_bg2")]),
        node("Txt_Title", rect((0, -80), (740, 110), anchor=TOP), text(64, "#f3e8ab", key="setting_title", shadow="#2e4dac",
                                                           outline="#2e4dac")),
        node("Btn_Close", rect((454, -70), (110, 110), anchor=TOP), [mb.look_image("common_button_close"), {"type": "Button"}],
             [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))]),
        node("Head", rect((0, -280), (1000, 200), anchor=TOP), children=[
            node("Tran_Head", rect((-330, 0), (HEAD, HEAD))),
            node("Txt_UserName", rect((20, 0), (460, 90)), text(52, BROWN, literal="")),
            wide_button("Btn_EditName", (360, 0), (170, 100), "#3b7dd8", "setting_edit")]),
        node("Btn_CopyUserId", rect((0, 260), (860, 90)), [image("#fff6df"), {"type": "Button"}], [
            label("Txt_UserId", (-110, 0), (600, 80), 38, literal=""),
            label("Txt_Copy", (300, 0), (220, 70), 36, literal="", color="#3b7dd8")]),
        node("Tran_Switch_1", rect((0, 120), (1000, 200)), children=[
            switch("Music", (-240, 0), "setting_music"), switch("Sound", (240, 0), "setting_sound")]),
        node("Tran_Switch_2", rect((0, -110), (1000, 200)), children=[
            switch("Notification", (-240, 0), "setting_notification"),
            switch("Vibration", (240, 0), "setting_vibration")]),
        # The row centres the buttons the channel shows.
        node("Tran_Btns", rect((0, -400), (1000, 200)), [
            {"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": "MiddleCenter",
             "childControlWidth": False, "childControlHeight": False}], [
            button("Btn_Social", (-330, 0), (300, 130), "#3b7dd8", [
                node("Tran_Nosocial", rect((0, 0), (300, 130)), children=[
                    label("Txt_Bind", (0, 0), (280, 110), 38, key="setting_bind", color=WHITE, outline="#2e4dac"),
                    node("Tran_Gift", rect((165, 75), (40, 40)), passive([image(WHITE, "com_red_dot")]),
                         active=False)]),
                # One face shows at a time: the page picks it by the bound account.
                node("Tran_Normal", rect((0, 0), (300, 130)), children=[
                    label("Txt_Account", (0, 0), (280, 110), 38, key="setting_account", color=WHITE)], active=False),
                node("Tran_FB", rect((0, 0), (300, 130)), children=[
                    label("Txt_FB", (0, 0), (280, 110), 38, key="setting_facebook", color=WHITE)], active=False),
                node("Tran_Apple", rect((0, 0), (300, 130)), children=[
                    label("Txt_Apple", (0, 0), (280, 110), 38, key="setting_apple", color=WHITE)],
                     active=False)]),
            wide_button("Btn_Service", (0, 0), (300, 130), "#4caf50", "setting_service"),
            wide_button("Btn_Delete", (330, 0), (300, 130), "#d9534f", "setting_delete")]),
        wide_button("Btn_Ump", (0, -620), (420, 110), "#8a6ad8", "setting_privacy"),
    ]
    return page("Page_Settings", [safe([
        node("Tran_Frame", rect((0, 0), (1028, 1600)), [mb.look_image("frame_com1_bg2")], frame)])])


# ---- The mail list ----

ROW = (940, 200)


def claim(name, key="mail_claim", color=GREEN, pos=(330, -10)):
    return wide_button(name, pos, (220, 100), color, key)


def mail_row():
    def layout(name, children, active=False):
        return node(name, rect((0, 0), ROW), None, children, active=active)

    title = lambda n, key=None: label(n, (-40, 40), (560, 60), 42, key=key, literal=None if key else "")  # noqa: E731
    des = lambda n: label(n, (-40, -30), (560, 56), 34, literal="", color="#7a5a3a")  # noqa: E731
    badge = lambda n: node("BadgeBg", rect((-370, 0), (140, 140)), [image("#e9d7b8")], [  # noqa: E731
        node(n, rect((0, 0), (120, 120)), passive([image(WHITE, "team_badge_no")]))])
    return widget("Sol_Email", ROW, [
        node("Img_Bg", rect((0, 0), ROW), passive([mb.look_image("frame_com2_bg1")])),
        node("Img_IconBg", rect((-370, 0), (140, 140)), passive([image("#f6dca0")])),
        layout("Tran_FreeEnergy", [
            node("Img_Icon_FreeEnergy", rect((-370, 0), (110, 110)), passive([image(WHITE, "icon_mail_life")])),
            title("Txt_Title_FreeEnergy"), des("Txt_Des_FreeEnergy"),
            claim("Btn_ClaimFreeEnergy"), claim("Btn_FreeEnergy_Disable", color="#a0a0a0")]),
        layout("Tran_SystemEmail", [
            node("Img_Icon_System", rect((-370, 0), (110, 110)), passive([image(WHITE, "icon_mail_envelope")])),
            title("Txt_SystemEmailTitle"), des("Txt_Des_SystemEmail"),
            claim("Btn_OpenSystemEmail", key="mail_open", color="#3b7dd8")]),
        layout("Tran_FriendGiven", [
            badge("Img_Icon_FriendGiven"), title("Txt_FriendName_FriendGiven"), des("Txt_FriendGivenEnergy"),
            claim("Btn_CliamFriendEnergy")]),
        layout("Tran_JoinTeamAward", [
            badge("Img_Icon_JoinTeamAward"), title("Txt_JoinTeamTitle", "mail_jointeam"),
            des("Txt_JoinTeamAward"), claim("Btn_ClaimJoinTeamAward")]),
        layout("Tran_AwardSync", [
            node("Img_Icon_AwardSync", rect((-370, 0), (110, 110)), passive([image(WHITE, "icon_mail_gift")])),
            title("Txt_Title_AwardSync"), label("Txt_Des_AwardSync", (-40, -30), (560, 56), 34, key="mail_award_des",
                                                color="#7a5a3a"),
            claim("Btn_ClaimAwardSync")]),
        layout("Tran_ClientAward", [
            node("Img_Icon_ClientAward", rect((-370, 0), (110, 110)), passive([image(WHITE, "icon_mail_gift")])),
            title("Txt_Title_ClientAward"), claim("Btn_ClaimClientAward")]),
        layout("Tran_FriendDemand", [
            node("Img_Icon_FriendDemand", rect((-370, 0), (110, 110))), title("Txt_FriendName_SendFriendEnergy"),
            claim("Btn_SendFriendEnergy")]),
    ])


def page_email():
    path = "SafePanel/Tran_HaveEmail/Mask/EmailList"
    content = node("Tran_EmailList", dict(rect((0, 0), (ROW[0], 0), anchor=(0.5, 1)), pivot=[0.5, 1]), [
        {"type": "VerticalLayoutGroup", "spacing": 20, "childAlignment": "UpperCenter",
         "childControlWidth": False, "childControlHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    frame = node("Frame", rect((0, -40), (1028, 1560)), children=[
        node("Image_Frame", rect((0, 0), (1028, 1560)), [mb.look_image("frame_com1_bg2")], [
            node("Img_Title", rect((0, 700), (1028, 160)), [mb.look_image("frame_com2_bg2")]),
            node("Txt_Title", rect((0, 700), (740, 110)), text(64, "#f3e8ab", key="mail_title", shadow="#2e4dac",
                                                               outline="#2e4dac")),
            node("Btn_Close", rect((454, 710), (110, 110)), [mb.look_image("common_button_close"),
                                                              {"type": "Button"}],
                 [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])])])
    energy = node("Tran_Energy", rect((-300, 850), (360, 110)), children=[
        node("Img_Frame", rect((0, 0), (360, 110)), [image("#2e4dac")]),
        node("Image_Heart", rect((-130, 0), (110, 110)), [image(WHITE, "icon_mail_life")], [
            node("Img_InfiniteEnergy", rect((0, 0), (80, 80)), passive([image(WHITE, "award_infinite_mark")]),
                 active=False),
            label("Txt_Energy", (0, 0), (100, 80), 48, literal="0", color=WHITE, outline=BROWN)]),
        label("Txt_EnergeCountdown", (60, 0), (220, 80), 40, literal="", color=WHITE, active=False),
        label("Txt_EnergeMax", (60, 0), (220, 80), 44, key="mail_life_max", color=WHITE, active=False)])
    have = node("Tran_HaveEmail", rect((0, -80), (980, 1300)), children=[
        node("Mask", rect(stretch=True), [image(CLEAR), {"type": "RectMask2D"}], [
            node("EmailList", rect(stretch=True), [
                image(CLEAR),
                {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
                 "content": {"ref": path + "/Tran_EmailList"}}], [content])])])
    empty = node("Tran_NoEmail", rect((0, -80), (900, 300)), children=[
        label("Txt_NoEmail", (0, 0), (860, 120), 48, key="mail_empty")], active=False)
    return page("Page_Email", [safe([frame, energy, have, empty])])


# ---- One mail in full ----

def award_email():
    return widget("Sol_Award_Email", (180, 180), [
        node("Img_Bg", rect((0, 0), (180, 180)), passive([image("#f6dca0")])),
        node("Img_Icon", rect((0, 14), (120, 120)), passive([image(WHITE, "icon_gold")])),
        label("Txt_Count", (0, -62), (180, 50), 36, literal="", color=WHITE, outline=BROWN)])


def inactive(n):
    n["active"] = False
    return n


def page_email_content():
    grid = {"type": "MyGridLayoutGroup", "cellSize": [180, 180], "spacing": [40, 40],
            "constraint": "FixedColumnCount", "constraintCount": 4, "childAlignment": "UpperCenter"}
    content = node("Txt_Content", dict(rect((0, 0), (860, 0), anchor=(0.5, 1)), pivot=[0.5, 1]),
                   text(40, BROWN, literal="") + [{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    content["components"][0]["alignment"] = "UpperLeft"
    return page("Page_EmailContent", [safe([
        node("Frame", rect((0, 0), (1000, 1500)), children=[
            node("Img_Frame1", rect((0, 0), (1000, 1500)), [mb.look_image("frame_com1_bg2")]),
            node("Img_Title", rect((0, 670), (1000, 160)), [mb.look_image("frame_com2_bg2")]),
            node("Txt_EmailTitle", rect((0, 670), (740, 110)), text(56, "#f3e8ab", literal="", shadow="#2e4dac",
                                                                    outline="#2e4dac")),
            node("Btn_Close", rect((440, 680), (110, 110)), [mb.look_image("common_button_close"),
                                                              {"type": "Button"}],
                 [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])]),
        # The content's top stays under the title; its height is the page's.
        node("Scrr_EmailContent", dict(rect((0, 560), (900, 580), anchor=(0.5, 0.5)), pivot=[0.5, 1]), [
            image("#fffaf0"), {"type": "RectMask2D"},
            {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
             "content": {"ref": "SafePanel/Scrr_EmailContent/Viewport/Txt_Content"}}], [
            node("Viewport", dict(rect((0, 0), (860, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), children=[content])]),
        # The awards hang under the content's bottom edge, which the page sets from this panel's y.
        node("Tran_HaveAward", rect((0, -150), (900, 200)), children=[
            node("Tran_AwardList", dict(rect((0, -20), (860, 0), anchor=(0.5, 0.5)), pivot=[0.5, 1]), [grid])]),
        node("Btns", rect((0, -620), (900, 160)), children=[
            ok_button("Btn_ClaimAward", (0, 0), key="mail_claim"), inactive(ok_button("Btn_Ok", (0, 0)))]),
    ])])


# ---- The rate prompt ----

def page_rate():
    frame = [
        node("Img_Frame1", rect((0, 0), (1000, 1100)), [mb.look_image("frame_com1_bg2")]),
        node("Img_Frame2", rect((0, 60), (900, 640)), [mb.look_image("frame_com2_bg1")]),
        node("Img_Title", rect((0, 470), (1000, 160)), [mb.look_image("frame_com2_bg2")]),
        node("Txt_Title", rect((0, 470), (740, 110)), text(60, "#f3e8ab", key="rate_title", shadow="#2e4dac",
                                                           outline="#2e4dac")),
        node("Btn_Close", rect((440, 480), (110, 110)), [mb.look_image("common_button_close"), {"type": "Button"}],
             [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])]
    return page("Page_Rate", [safe([
        node("Frame", rect((0, 0), (1000, 1100)), children=frame),
        node("Image_Content", rect((0, 60), (900, 640)), children=[
            # A drawn heart stands where the animated character goes until its art exists.
            node("GirlMask", rect((0, 90), (880, 420)), [image(CLEAR), {"type": "RectMask2D"}], [
                node("Img_Heart", rect((0, 0), (300, 300)), passive([image(WHITE, "icon_mail_life")])),
                node("Tran_Spine_Girl", rect((0, -60), (400, 400)))]),
            label("Txt_Rate", (0, -220), (820, 160), 44, key="rate_content")]),
        button("Btn_Cancel", (-230, -400), (400, 140), "#a0a0a0", [
            label("Txt_Cancel", (0, 0), (380, 120), 50, key="rate_later", color=WHITE, outline="#6a6a6a")]),
        ok_button("Btn_OK", (230, -400), key="rate_now")])])


# ---- The leaderboard ----

RANK_ROW = (1060, 218)
RANK_BG = "#fff4dc"
RANK_OWN = "#d88a3a"


def shipped(name, pos):
    """A shipped widget template's tree, placed at pos: the page or row holds it as a ready child."""
    with open(os.path.join(mb.ASSETS, "ui", "templates", name + ".tmpl.json"), encoding="utf-8") as f:
        tree = json.load(f)["root"]
    tree["rect"] = dict(tree.get("rect", {}), anchoredPosition=list(pos))
    return tree


def rank_place(x):
    return node("Rank", rect((x, 0), (120, 120)), None, [
        node("Img_Rank", rect((0, 0), (96, 96)), passive([image(WHITE, "ranking_icon_1")])),
        label("Txt_Rank", (0, 0), (120, 90), 56, literal="4", color="#a0522d", active=False)])


def rank_heads(x):
    head = sol_prop_head()["root"]
    head["rect"] = dict(head["rect"], anchoredPosition=[0, 0])
    return [node("Tran_Head", rect((x, 0), (150, 150)), None, [head]),
            node("Tran_HeadFB", rect((x, 0), (150, 150)), None, [
                node("RImg_Head", rect((0, 0), (130, 130)), [{"type": "RawImage", "raycastTarget": False}])],
                 active=False)]


def rank_name_parts():
    def styled(name, pos, size, font, color, literal=""):
        comps = text(font, color, literal=literal, outline="#7a3a10", shadow="#00000060")
        comps[0]["alignment"] = "MiddleLeft"
        return node(name, rect(pos, size), comps)
    return node("Center", rect((20, 0), (440, 200)), None, [
        node("Tran_Player", rect((0, 35), (440, 80)), None, [styled("Txt_PlayerName", (0, 0), (440, 80), 46, "#913207")]),
        node("Tran_Team", rect((0, -45), (440, 64)), None, [
            node("Tran_Badge", rect((-190, 0), (60, 60)), None, [
                node("Img_Badge", rect((0, 0), (60, 60)), passive([image(WHITE, "team_badge_1")]))]),
            styled("Txt_TeamName", (40, 0), (360, 60), 36, "#a66a2f")])])


def rank_level_parts(x):
    caption = text(34, "#a66a2f", key="rank_level")
    number = text(52, "#a66a2f", literal="0", outline="#7a3a10", shadow="#00000060")
    return node("Txt_Level", rect((x, 40), (200, 50)), caption, [node("Txt_Score", rect((0, -70), (200, 70)), number)])


def rank_row(name, own_path, endless):
    own = node(own_path[-1], rect((0, 0), (1040, 200)), [image(RANK_OWN)], active=False)
    if len(own_path) == 2:
        backdrop = node("Bg", rect((0, 0), (1040, 200)), [image(RANK_BG)], [own])
        parts = [backdrop]
    else:
        parts = [node("Bg", rect((0, 0), (1040, 200)), [image(RANK_BG)]), own]
    parts += [rank_place(-440)] + rank_heads(-300) + [rank_name_parts(), rank_level_parts(400)]
    if endless:
        parts.append(node("Tran_EndlessModeScore", rect((200, -55), (160, 60)), None, [
            node("Img_ScoreBg", rect((0, 0), (160, 60)), [image("#f6c36a")]),
            node("Img_MyScoreBg", rect((0, 0), (160, 60)), [image("#8fd0ff")], active=False),
            label("Txt_EndlessModeScore", (0, 0), (150, 56), 36, literal="0", color=WHITE, outline="#7a4a10")],
            active=False))
    return widget(name, RANK_ROW, [node("Btn_Item", rect((0, 0), (1040, 200)), [image(CLEAR), {"type": "Button"}],
                                        parts)])


def sol_rank_star():
    score = text(48, "#a66a2f", literal="0", outline="#7a3a10")
    return widget("Sol_RankStar", RANK_ROW, [
        node("Bg", rect((0, 0), (1040, 200)), [image(RANK_BG)], [
            node("Tran_BgLight", rect((0, 0), (1040, 200)), [image(RANK_OWN)], active=False)]),
        rank_place(-440)] + rank_heads(-300) + [
        label("Txt_Name", (40, 0), (460, 80), 46, literal="", color="#913207"),
        node("Tran_Star", rect((380, 0), (220, 90)), [image("#f2c230")], [node("Txt_Score", rect((0, 0), (210, 80)), score)])])


def rank_tab(name, key, x):
    return node(name, rect((x, 0), (360, 120)), [image("#d9b27a"), {"type": "Button"}], [
        label("Txt_" + name[4:], (0, 0), (340, 100), 42, key=key, color=WHITE, outline="#7a4a10")], active=False)


def rank_select(name, key, x):
    return node(name, rect((x, 0), (360, 120)), [image("#f08a24")], [
        label("Txt_" + name[5:], (0, 0), (340, 110), 46, key=key, color=WHITE, outline="#8a3a10")], active=False)


def rank_scroll(name):
    full = "SafePanel/Tran_RankContent/Mask/" + name
    content = node("Content", dict(rect((0, 0), (RANK_ROW[0], 0), anchor=(0.5, 1)), pivot=[0.5, 1]))
    return node(name, rect(stretch=True), [
        image(CLEAR),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": full + "/Content"}}], [content], active=False)


def page_rank():
    tabs = [("Btn_LevelRank", "Tran_LevelRankSelect", "rank_tab_level"),
            ("Btn_StarRank", "Tran_StarRankSelect", "rank_tab_star"),
            ("Btn_TeamRank", "Tran_TeamRankSelect", "rank_tab_team"),
            ("Btn_FriendRank", "Tran_FriendRankSelect", "rank_tab_friend")]
    strip = [dict(node("Img_RankTip", dict(rect((0, -60), (1080, 76)), pivot=[0.5, 1]), [image("#8a5a2a")]))]
    for i, (btn, sel, key) in enumerate(tabs):
        strip.append(rank_tab(btn, key, -540 + 180 + 360 * i))
        strip.append(rank_select(sel, key, -540 + 180 + 360 * i))
    # Below the tab tip at its taller connect height.
    connect = node("Tran_Friend", rect((0, 220), (1000, 500)), None, [
        node("Tran_Chris", rect((0, 120), (200, 200)), passive([image(WHITE, "icon_mail_life")])),
        node("Tran_NoConnect", rect((0, -130), (1000, 260)), None, [
            label("Txt_Connect", (0, 60), (940, 130), 40, key="rank_connect_tips", color="#5a3a1a"),
            node("Btn_Connect", rect((0, -70), (460, 130)), [image("#3b5bdb"), {"type": "Button"}], [
                label("Txt_BtnConnect", (0, 0), (440, 120), 46, key="rank_connect", color=WHITE,
                      outline="#1a2a6a")])])], active=False)
    content = node("Tran_RankContent", rect((0, -20), (1080, 1560)), [image("#f3e2c0")], [
        # The list runs from under the tab tip to above the back button.
        node("Mask", rect((0, -98), (1080, 1364)), [image(CLEAR), {"type": "RectMask2D"}],
             [rank_scroll(n) for n in ("Scrr_Level", "Scrr_Star", "Scrr_Team", "Scrr_Friends")]),
        node("Tran_RankLabel", rect((0, 720), (1080, 120)), None, strip),
        connect])
    title = node("Tran_Title", rect((0, 850), (1080, 160)), [image("#2e4dac")], [
        label("Txt_Title", (0, 0), (800, 120), 72, key="rank_title", color="#f3e8ab", outline="#1a2a6a")])
    bottom = node("Bottom", rect((0, -880), (1080, 150)), None, [
        node("Btn_Close", rect((0, 0), (420, 130)), [image("#e07a30"), {"type": "Button"}], [
            label("Txt_Close", (0, 0), (400, 120), 50, key="rank_back", color=WHITE, outline="#7a3a10")])])
    return page("Page_Rank", [safe([
        node("Img_Bg", rect(stretch=True), [image("#5b8fd8")]),
        title, content, bottom,
        node("Tran_Loading", rect((0, -300), (160, 60)), children=[shipped("Sol_Loading", (0, 0))]),
        node("Tran_TeamInfoTips", rect((0, 0), (10, 10)), children=[shipped("Sol_TeamInfoTips", (0, 0))])])])


# ---- Account deletion ----

DELETE_URL = "https://example.com/account-deletion"  # the deployment's page replaces it


def red_button(name, pos, key):
    return button(name, pos, (400, 140), "#d84a3a", [
        label("Txt_" + name[len("Btn_"):], (0, 0), (380, 120), 50, key=key, color=WHITE, outline="#7a2218")])


def grey_button(name, pos, key):
    return button(name, pos, (400, 140), "#a0a0a0", [
        label("Txt_" + name[len("Btn_"):], (0, 0), (380, 120), 50, key=key, color=WHITE, outline="#6a6a6a")])


def page_delete_account():
    first_frame, close = framed(1300, "setting_delete", close_path_in_frame=False)
    first_path = "SafePanel/Tran_First"
    body = text(40, BROWN, key="delete_account_content") + [
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]
    body[0]["alignment"] = "UpperLeft"
    link = node("Btn_Link", dict(rect((0, -10), (700, 70), anchor=(0.5, 0)), pivot=[0.5, 1]),
                [image(CLEAR), {"type": "Button"}], [
        label("Txt_Link", (0, 8), (700, 56), 36, literal=DELETE_URL, color="#2e6fd8"),
        label("Txt_Underline", (0, -18), (700, 40), 36, literal="", color="#2e6fd8")])
    content = node("Txt_Content", dict(rect((0, 0), (840, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), body, [link])
    first = node("Tran_First", rect(stretch=True), None, [
        node("Frame", rect((0, 0), (1000, 1300)), children=first_frame),
        close,
        node("Scrr_Content", dict(rect((0, 480), (880, 860), anchor=(0.5, 0.5)), pivot=[0.5, 1]), [
            image("#fffaf0"), {"type": "RectMask2D"},
            {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
             "content": {"ref": first_path + "/Scrr_Content/Viewport/Txt_Content"}}], [
            node("Viewport", dict(rect((0, -20), (840, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), children=[content])]),
        node("Btns", rect((0, -510), (900, 160)), children=[
            grey_button("Btn_Cancel", (-230, 0), "btn_cancel"), red_button("Btn_Delete", (230, 0), "setting_delete")])])
    second_frame, _ = framed(900, "setting_delete", close_path_in_frame=False)
    path = "SafePanel/Tran_Second/Delete/Ipt_Confirm"
    field = node("Ipt_Confirm", rect((0, 40), (780, 130)), [
        image("#ffffff", "frame_com2_bg1", sliced=True),
        {"type": "InputField", "textComponent": {"ref": path + "/Txt_Confirm", "component": "Text"},
         "placeholder": {"ref": path + "/Txt_Placeholder", "component": "Text"}}], [
        node("Txt_Placeholder", rect((0, 0), (740, 120)), text(44, "#b0a090", key="delete_account_hint")),
        node("Txt_Confirm", rect((0, 0), (740, 120)), text(46, "#5a3a1a", literal=""))])
    grey = node("Tran_GrayDelete", rect((230, -230), (400, 140)), [image("#c8c8c8")], [
        label("Txt_GrayDelete", (0, 0), (380, 120), 50, key="setting_delete", color="#f4f4f4")])
    second = node("Tran_Second", rect(stretch=True), None, [
        node("Frame", rect((0, 0), (1000, 900)), children=second_frame),
        node("Btn_CloseSecond", rect((440, 380), (110, 110)), [mb.look_image("common_button_close"), {"type": "Button"}],
             [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))]),
        node("Delete", rect((0, 0), (1000, 900)), children=[
            label("Txt_Tips", (0, 200), (860, 160), 42, key="delete_account_confirm_tips"),
            field,
            node("Btns", rect((0, -230), (900, 160)), children=[
                grey_button("Btn_CancelSecond", (-230, 0), "btn_cancel"),
                red_button("Btn_DeleteSecond", (230, 0), "setting_delete")]),
            grey])], active=False)
    return page("Page_DeleteAccount", [safe([first, second])])


# ---- The prompts ----

def prompt_frame(height, title_key, frame_name="Frame"):
    parts, close = framed(height, title_key)
    return node(frame_name, rect((0, 0), (1000, height)), children=parts)


def page_notification():
    return page("Page_Notification", [safe([
        prompt_frame(1000, "notification_title"),
        node("Image", rect((0, 60), (860, 420)), [image("#fff4dc")], [
            label("Txt_Des", (0, 120), (800, 140), 42, key="notification_content"),
            node("Img_Gold", rect((-80, -60), (140, 140)), passive([image(WHITE, "icon_gold")])),
            label("Txt_Gold", (110, -60), (220, 100), 60, literal="x0", color="#e0a020", outline=BROWN),
            node("Img_Enabled", rect((320, -60), (90, 90)), passive([image(WHITE, "com_tick")]), active=False)]),
        ok_button("Btn_Ok", (0, -350), key="notification_open")])])


def page_notification_tip():
    return page("Page_NotificationTip", [safe([
        prompt_frame(800, "notification_title"),
        label("Txt_Des", (0, 40), (820, 300), 44, key="notification_tip_content"),
        ok_button("Btn_Ok", (0, -250), key="notification_to_settings")])])


def page_new_version():
    def view(name, button_name, key, color=GREEN):
        return node(name, rect((0, -330), (900, 160)), None, [
            button(button_name, (0, 0), (460, 150), color, [
                label("Txt_" + button_name[4:], (0, 0), (440, 130), 50, key=key, color=WHITE, outline="#2f7a32")])],
            active=False)
    slider = node("Slider_Progress", rect((0, 30), (800, 60)), [
        {"type": "Slider", "fillRect": {"ref": "SafePanel/Tran_Progress/Slider_Progress/Fill", "component": "RectTransform"},
         "interactable": False}], [
        node("Bg", rect(stretch=True), [image("#d9c7a0")]),
        node("Fill", rect(stretch=True), [image(GREEN)])])
    progress = node("Tran_Progress", rect((0, -140), (900, 200)), None, [
        slider,
        label("Txt_LoadProgress", (-250, -50), (300, 70), 40, literal="0%", color=BROWN),
        label("Txt_Progrecess", (250, -50), (360, 70), 40, literal="0M/0M", color=BROWN)], active=False)
    return page("Page_NewVersion", [safe([
        prompt_frame(1100, "newversion_title"),
        label("Txt_Des", (0, 300), (820, 120), 42, key="newversion_content"),
        node("Tran_Spine", rect((0, 100), (300, 300)), None, [
            node("Img_Package", rect((0, 0), (220, 220)), passive([image(WHITE, "icon_mail_gift")]))]),
        progress,
        view("Tran_DownloadApk", "Btn_DownloadApk", "newversion_download"),
        view("Tran_Downloading", "Btn_PauseDownload", "newversion_pause", "#e0a020"),
        view("Tran_Pausing", "Btn_ContinueDownload", "newversion_continue"),
        view("Tran_InstallApk", "Btn_InstallApk", "newversion_install"),
        view("Tran_MemoryPausing", "Btn_MemoryPausing", "newversion_no_space", "#d84a3a")])])


def page_dlc_tips():
    return page("Page_DlcTips", [safe([
        prompt_frame(900, "dlc_title"),
        node("Tran_Spine", rect((0, 130), (260, 260)), None, [
            node("Img_Package", rect((0, 0), (200, 200)), passive([image(WHITE, "icon_mail_gift")]))]),
        label("Txt_Des", (0, -90), (820, 160), 42, key="dlc_content"),
        ok_button("Btn_OK", (0, -300))])])


def glow_frame(name, children, title_key):
    return page(name, [safe([
        node("frame", rect((0, 0), (1000, 900)), [mb.look_image("frame_com1_bg2")], [
            node("Img_Title", rect((0, 370), (1000, 160)), [mb.look_image("frame_com2_bg2")]),
            node("Txt_Title", rect((0, 370), (740, 110)), text(60, "#f3e8ab", key=title_key, shadow="#2e4dac",
                                                               outline="#2e4dac")),
            node("Btn_Close", rect((440, 380), (110, 110)), [mb.look_image("common_button_close"), {"type": "Button"}],
                 [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))]),
            node("Tran_LightSpine", rect((0, 120), (400, 200)))] + children)])])


def page_coming_soon():
    return glow_frame("Page_ComingSoon", [
        label("Txt_Des", (0, 60), (820, 300), 46, literal=""),
        ok_button("Btn_Continue", (0, -300), key="btn_ok")], "comingsoon_title")


def page_endless_update():
    return glow_frame("Page_EndlessModeUpdate", [
        label("Txt_Des", (0, 60), (820, 300), 46, key="endless_update_content"),
        ok_button("Btn_Update", (0, -300), key="endless_update_btn")], "endless_update_title")


# ---- Compliance ----

def page_age_tips():
    body = text(40, BROWN, key="age_tips_content") + [{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]
    body[0]["alignment"] = "UpperLeft"
    return page("Page_Age_AppropriateTips", [safe([
        prompt_frame(1300, "age_tips_title"),
        node("Scrr_EmailContent", dict(rect((0, 480), (880, 860), anchor=(0.5, 0.5)), pivot=[0.5, 1]), [
            image("#fffaf0"), {"type": "RectMask2D"},
            {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": True,
             "content": {"ref": "SafePanel/Scrr_EmailContent/Viewport/Txt_Content"}}], [
            node("Viewport", dict(rect((0, -20), (840, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), children=[
                node("Txt_Content", dict(rect((0, 0), (840, 0), anchor=(0.5, 1)), pivot=[0.5, 1]), body)])]),
        node("Bottom", rect((0, -510), (900, 160)), children=[ok_button("Btn_Ok", (0, 0))])])])


def page_anti_addiction_gift():
    grid = {"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": "MiddleCenter",
            "childControlWidth": False, "childControlHeight": False}
    close = node("Btn_Close", rect((440, 430), (110, 110)), [mb.look_image("common_button_close"), {"type": "Button"}],
                 [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))])
    parts, _ = framed(1020, "fangchenmi_010", close_path_in_frame=False)
    gray = node("Btn_OkGray", rect((0, -360), (460, 150)), [image("#b0b0b0"), {"type": "Button"}], [
        label("Txt_OkGray", (0, 0), (440, 130), 56, key="common_claim", color=WHITE, outline="#6a6a6a")],
        active=False)  # the page shows one of the two
    return page("Page_AntiAddictionGift", [safe([
        node("Frame", rect((0, 0), (1000, 1020)), children=parts),
        node("Center", rect((0, 40), (900, 560)), children=[
            label("Txt_Des", (0, 190), (860, 140), 42, literal=""),
            node("Tran_Awards", rect((0, -60), (860, 220)), [grid])]),
        ok_button("Btn_Ok", (0, -360), key="common_claim"), gray, close])])


# ---- Sprites ----

def disc(size, fill, edge, mark=None):
    fill, edge = mb.rgb_of(fill), mb.rgb_of(edge)
    c = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c)
        if d > c - 1:
            return (0, 0, 0, 0)
        rgb = edge if d > c - size / 10 else fill
        if mark and mark(x / size, y / size):
            rgb = (255, 255, 255)
        return rgb + (255,)
    return mb.rgba_png(size, size, pixel), None


def tick_mark(u, v):
    # Two strokes: down to the bottom-left third, then up to the top right.
    def near(ax, ay, bx, by):
        t = max(0.0, min(1.0, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(u - (ax + t * (bx - ax)), v - (ay + t * (by - ay))) < 0.07
    return near(0.25, 0.52, 0.43, 0.7) or near(0.43, 0.7, 0.76, 0.32)


def lock_picture(size=64):
    body, shackle = mb.rgb_of("#f2f2f2"), mb.rgb_of("#d0d0d0")

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if 0.2 <= u <= 0.8 and 0.45 <= v <= 0.9:
            hole = math.hypot(u - 0.5, v - 0.62) < 0.07 or (0.47 <= u <= 0.53 and 0.62 <= v <= 0.78)
            return (60, 60, 60, 255) if hole else body + (255,)
        r = math.hypot(u - 0.5, v - 0.45)
        if v < 0.45 and 0.16 <= r <= 0.25:
            return shackle + (255,)
        return (0, 0, 0, 0)
    return mb.rgba_png(size, size, pixel), None


def envelope(gift, size=110):
    paper, edge, ribbon = mb.rgb_of("#fff4d6"), mb.rgb_of("#b8772a"), mb.rgb_of("#e53935")

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if not (0.08 <= u <= 0.92 and 0.22 <= v <= 0.8):
            return (0, 0, 0, 0)
        if gift and (abs(u - 0.5) < 0.06 or abs(v - 0.51) < 0.05):
            return ribbon + (255,)
        flap = abs((v - 0.22) - 0.58 * abs(u - 0.5) * 0.0 - (0.5 - abs(u - 0.5)) * 0.62) < 0.025
        border = u < 0.11 or u > 0.89 or v < 0.25 or v > 0.77
        return (edge if border or flap else paper) + (255,)
    return mb.rgba_png(size, size, pixel), None


def heart(size=110):
    red = mb.rgb_of("#e53935")

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2.6 - 1.3, 1.2 - (y + 0.5) / size * 2.6
        inside = (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
        return red + (255,) if inside else (0, 0, 0, 0)
    return mb.rgba_png(size, size, pixel), None


def write_sprites():
    sprites = {
        "set_face_k_1": (mb.panel(HEAD, HEAD, 76, "#b8f0a0", "#46b83a", "#1f7a1a", edge_width=12, fill_alpha=0)[0], None),
        "com_red_dot": disc(44, "#e53935", "#ffffff"),
        "com_tick": disc(52, "#43a047", "#ffffff", tick_mark),
        "com_lock": lock_picture(),
        "setting_track_on": mb.panel(180, 86, 42, "#8fe07a", "#3fae3a", "#2a7a26", edge_width=4),
        "setting_track_off": mb.panel(180, 86, 42, "#e4e4e4", "#c4c4c4", "#9a9a9a", edge_width=4),
        "setting_knob": disc(78, "#ffffff", "#b0b0b0"),
        "icon_mail_envelope": envelope(False),
        "icon_mail_gift": envelope(True),
        "icon_mail_life": heart(),
    }
    for name, drawn in sprites.items():
        mb.write_look_sprite(name, drawn)


LANGUAGE_ROWS = [
    ("team_name_tips1", "名字至少需要{0}个字符", "The name needs at least {0} characters"),
    ("setting_picture1", "通过第{0}关解锁", "Pass level {0} to unlock"),
    ("setting_picture2", "圣诞活动解锁", "Unlocked in the Christmas event"),
    ("setting_name_title", "修改名字", "Change Name"),
    ("setting_name_rule", "4到16个字符，汉字算2个", "4 to 16 characters; a Chinese character counts 2"),
    ("setting_profile_title", "个人信息", "Profile"),
    ("setting_edit", "修改", "Edit"),
    ("setting_title", "设置", "Settings"),
    ("setting_music", "音乐", "Music"),
    ("setting_sound", "音效", "Sound"),
    ("setting_notification", "通知", "Notifications"),
    ("setting_vibration", "震动", "Vibration"),
    ("setting_on", "开", "ON"),
    ("setting_off", "关", "OFF"),
    ("setting_userid", "用户ID：{0}", "User ID: {0}"),
    ("setting_userid_copy", "复制", "Copy"),
    ("setting_userid_copyed", "已复制", "Copied"),
    ("setting_bind", "绑定账号", "Link account"),
    ("setting_account", "已绑定", "Linked"),
    ("setting_facebook", "Facebook", "Facebook"),
    ("setting_apple", "Apple", "Apple"),
    ("setting_service", "客服", "Help"),
    ("setting_delete", "删除账号", "Delete account"),
    ("setting_privacy", "隐私选项", "Privacy options"),
    ("mail_text_leftlife", "溢出的体力 {0}", "Extra lives {0}"),
    ("life_text", "体力", "Life"),
    ("life_shop_full", "体力已满", "Your lives are full"),
    ("mail_life_full", "体力已满，稍后再领", "Your lives are full; claim them later"),
    ("rotary_mail", "转盘奖励", "Wheel reward"),
    ("shop_mail", "商店补单", "Store delivery"),
    ("quest_mail_text", "每日任务奖励", "Daily quest reward"),
    ("newbox_mail", "新手礼包奖励", "Starter box reward"),
    ("dailyrewards_mail", "每日签到奖励", "Daily sign-in reward"),
    ("battle_mail_gift", "游戏奖励", "Game reward"),
    ("mail_title", "邮件", "Mail"),
    ("mail_claim", "领取", "Claim"),
    ("mail_open", "查看", "Open"),
    ("mail_empty", "暂时没有邮件", "No mail yet"),
    ("mail_jointeam", "加入队伍奖励", "Team welcome gift"),
    ("mail_award_des", "请查收你的奖励", "Your reward is here"),
    ("mail_life_max", "已满", "Full"),
    ("rate_title", "喜欢这个游戏吗？", "Enjoying the game?"),
    ("rate_content", "给我们评个分吧，你的鼓励是我们最大的动力！", "Tell us with a rating: it helps us a lot!"),
    ("rate_later", "以后再说", "Not now"),
    ("rate_now", "去评分", "Rate now"),
    ("rank_title", "排行榜", "Leaderboard"),
    ("rank_tab_level", "玩家", "Players"),
    ("rank_tab_star", "星星", "Stars"),
    ("rank_tab_team", "队伍", "Teams"),
    ("rank_tab_friend", "好友", "Friends"),
    ("rank_level", "关卡", "Level"),
    ("rank_connect_tips", "连接Facebook，看看好友玩到了哪里", "Connect to Facebook to see how far your friends got"),
    ("rank_connect", "连接", "Connect"),
    ("rank_back", "返回", "Back"),
    ("delete_account_content", "删除账号后，你的游戏进度、道具、购买记录和队伍信息都会从服务器和本设备上永久删除，无法恢复。\n\n删除前请确认你已不再需要这些数据。了解更多：",
     "Deleting your account removes your progress, items, purchases and team from our servers and from this device for good; it cannot be undone.\n\nMake sure you no longer need them. Learn more:"),
    ("delete_account_confirm_tips", "请输入“确认”以删除账号", "Type \"Confirm\" to delete your account"),
    ("delete_account_hint", "在此输入", "Type here"),
    ("notification_title", "打开通知", "Notifications"),
    ("notification_content", "打开通知，不错过体力和活动，还能领取金币！", "Turn notifications on to hear of lives and events, and get gold!"),
    ("notification_open", "去打开", "Turn on"),
    ("notification_tip_content", "系统设置里关闭了本游戏的通知，请在系统设置中打开。", "Notifications are off for this game in the system settings; turn them on there."),
    ("notification_to_settings", "去设置", "Settings"),
    ("newversion_title", "新版本", "New version"),
    ("newversion_content", "新版本已经准备好了", "A new version is ready"),
    ("newversion_download", "下载", "Download"),
    ("newversion_pause", "暂停", "Pause"),
    ("newversion_continue", "继续", "Continue"),
    ("newversion_install", "安装", "Install"),
    ("newversion_no_space", "空间不足，重试", "No space: retry"),
    ("download_md5_error", "下载失败,下载版本与安装版本不匹配", "Download failed: the package does not match this version"),
    ("dlc_title", "正在下载", "Downloading"),
    ("dlc_content", "新的章节正在下载，请稍候再来", "The next chapters are downloading; come back in a moment"),
    ("comingsoon_title", "敬请期待", "Coming soon"),
    ("endless_update_title", "更新游戏", "Update the game"),
    ("endless_update_content", "更新到新版本，解锁更多关卡！", "Update to the new version for more levels!"),
    ("endless_update_btn", "去更新", "Update"),
    ("age_tips_title", "适龄提示", "Age rating"),
    ("age_tips_content", "本游戏适合8岁以上的玩家。游戏中有简单的消除玩法和少量的虚拟道具购买，请家长陪伴未成年人合理游戏。",
     "This game suits players aged 8 and over. It has simple matching play and a few in-game purchases; parents, please play along with young children."),
    ("fangchenmi_010", "实名认证奖励", "Real-name gift"),
    ("fangchenmi_011", "完成实名认证并通过第{0}关即可领取", "Verify your real name and pass level {0} to claim it"),
    ("fangchenmi_012", "通过第{0}关后才能领取", "Pass level {0} to claim it"),
]


def main():
    templates = {
        "Sol_Prop_Head": sol_prop_head(),
        "Sol_Prop_Head_Information": sol_prop_head_information(),
        "Sol_Prop_Head_Settings": sol_prop_head_settings(),
        "Page_EditName": page_edit_name(),
        "Page_EditInformation": page_edit_information(),
        "Page_Settings": page_settings(),
        "Page_Email": page_email(),
        "Sol_Email": mail_row(),
        "Page_EmailContent": page_email_content(),
        "Sol_Award_Email": award_email(),
        "Page_Rate": page_rate(),
        "Sol_RankLevel": rank_row("Sol_RankLevel", ["Tran_My"], True),
        "Sol_RankFriend": rank_row("Sol_RankFriend", ["Bg", "Tran_BgLight"], False),
        "Sol_RankStar": sol_rank_star(),
        "Page_Rank": page_rank(),
        "Page_DeleteAccount": page_delete_account(),
        "Page_Notification": page_notification(),
        "Page_NotificationTip": page_notification_tip(),
        "Page_NewVersion": page_new_version(),
        "Page_DlcTips": page_dlc_tips(),
        "Page_ComingSoon": page_coming_soon(),
        "Page_EndlessModeUpdate": page_endless_update(),
        "Page_Age_AppropriateTips": page_age_tips(),
        "Page_AntiAddictionGift": page_anti_addiction_gift(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    write_sprites()
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

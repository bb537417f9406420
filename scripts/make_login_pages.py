#!/usr/bin/env python3
"""Writes the templates of the start-up, log-in, account, conflict, loading, no-network, privacy and
update pages under assets/ui/templates/, their tip pictures under assets/ui/sprites/, and the girl
figure (a small skeleton of plain shapes) under assets/anim/ and assets/shell/. Plain authored shapes
and colours; the same bytes on every run."""

import json
import os
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CREAM = "#f4ead2"
BROWN = "#5a3a1a"
ORANGE = "#e07a30"
GREEN = "#4caf50"
BLUE = "#3b7dd8"
RED = "#d9534f"
GREY = "#9e9e9e"
WHITE = "#ffffff"


def rect(pos=(0, 0), size=(0, 0), anchor=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    return r


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = r if r is not None else rect()
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color):
    return {"type": "Image", "color": color}


def text(size, color=BROWN, key=None, literal=None, align="MiddleCenter"):
    comps = [{"type": "Text", "fontSize": size, "color": color, "alignment": align}]
    if literal is not None:
        comps[0]["text"] = literal
    if key:
        comps.append({"type": "Localization", "LocalizationKey": key})
    return comps


def label(name, size, key=None, literal=None, color=WHITE, box=(0, 0)):
    return node(name, rect(stretch=True) if box == (0, 0) else rect(size=box), text(size, color, key, literal))


def button(name, pos, size, color, children=None, active=True):
    return node(name, rect(pos, size), [image(color), {"type": "Button"}], children, active)


def page(name, children, shade=False):
    comps = [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]
    return {"format": 1, "root": node(name, rect(stretch=True), comps, children)}


def close_button(pos):
    return button("Btn_Close", pos, (110, 110), RED, [label("Txt_X", 60, literal="X")])


def girl_anchor(pos):
    return node("Tran_Spine_Girl", rect(pos, (10, 10)))


def login():
    marker = lambda name, color: node(name, rect((150, 60), (60, 60)), [image(color)], active=False)
    social = button("Btn_Social", (0, -190), (560, 150), BLUE, [
        label("Txt_Social", 52, key="login_social_btn"),
        node("Tran_NoSocial", rect((-230, 0), (70, 70)), [image(GREY)]),
        node("Tran_Social", rect((-230, 0), (70, 70)), children=[
            marker("Tran_Normal", GREEN), marker("Tran_FB", "#3b5998"), marker("Tran_Apple", "#222222")]),
        node("Tran_Gift", rect((250, 60), (80, 80)), [image("#ffd040")], active=False),
    ])
    return page("Page_Login", [
        node("Img_Bg", rect(stretch=True), [image("#7cc3e8")]),
        node("Img_Logo", rect((0, 420), (760, 360)), [image(ORANGE)], [label("Txt_Logo", 120, literal="MATCH 3")]),
        node("Tran_Btns", rect((0, -640), (10, 10)), children=[
            button("Btn_Login", (0, 0), (560, 170), GREEN, [label("Txt_Login", 64, key="login_start")]),
            social,
        ]),
        button("Btn_AgeTips", (-430, 820), (150, 180), "#ffb300", [label("Txt_Age", 56, literal="12+")],
               active=False),
        node("Tran_ISBN", rect((0, -900), (1000, 80)), text(30, WHITE, key="login_isbn"), active=False),
        node("Txt_Version", rect((330, -920), (400, 60)), text(34, WHITE, align="MiddleRight")),
    ])


def archive_conflict():
    column = lambda x, head, level, gold: [
        node("Txt_" + head, rect((x, 330), (420, 70)), text(44, BROWN, key="archive_" + head.lower())),
        node(level, rect((x, 230), (420, 90)), text(70, ORANGE)),
        node(gold, rect((x, 120), (420, 90)), text(70, "#c8a000")),
    ]
    main = node("Tran_Main", rect((0, 0), (1028, 1180)), children=
                column(-240, "Server", "Txt_OldLevel", "Txt_OldGold") +
                column(240, "Device", "Txt_CurrentLevel", "Txt_CurrentGold") + [
                    node("Txt_Tips", rect((0, -60), (900, 160)), text(40, BROWN, key="archive_conflict_tips")),
                    button("Btn_Cancel", (-230, -420), (400, 150), GREEN, [label("Txt_Cancel", 50, key="archive_keep")]),
                    button("Btn_LoadGame", (230, -420), (400, 150), BLUE, [label("Txt_LoadGame", 50, key="archive_load")]),
                ])
    confirm = node("Tran_LoadGame", rect((0, 0), (1028, 1020)), active=False, children=[
        node("Txt_ConfirmTips", rect((0, 200), (900, 160)), text(40, BROWN, key="archive_confirm_tips")),
        node("Ipt_Confirm", rect((0, 20), (700, 120)),
             [image(WHITE), {"type": "InputField", "textComponent": {"ref": "Tran_Frame/Tran_LoadGame/Ipt_Confirm/Txt_Confirm", "component": "Text"},
                             "placeholder": {"ref": "Tran_Frame/Tran_LoadGame/Ipt_Confirm/Txt_Placeholder", "component": "Text"}}],
             [node("Txt_Placeholder", rect(stretch=True), text(44, GREY, key="common_confirm")),
              node("Txt_Confirm", rect(stretch=True), text(44, BROWN))]),
        node("Tran_InputFail", rect((0, -80), (700, 60)), text(34, RED, key="archive_input_fail")),
        button("Btn_CloseLoadGame", (-230, -330), (400, 150), GREY, [label("Txt_Back", 50, key="common_cancel")]),
        button("Btn_Ok_LoadGame", (230, -330), (400, 150), RED, [label("Txt_Ok", 50, key="common_ok")], active=False),
    ])
    frame = node("Tran_Frame", rect((0, 0), (1028, 1180)), [image(CREAM)], [
        node("Txt_Title", rect((0, -80), (740, 110), anchor=(0.5, 1)), text(60, ORANGE, key="archive_conflict_title")),
        close_button((450, -60)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        main, confirm])
    return page("Page_ArchieveConflict", [frame, girl_anchor((0, 760))])


def social_pages():
    item = lambda name, color, key, children=None: button(name, (0, 0), (760, 130), color,
                                                            [label("Txt_" + name[4:], 48, key=key)] + (children or []),
                                                            active=False)
    tip = lambda name, key: node(name, rect((0, 0), (860, 90)), text(40, BROWN, key=key), active=False)
    first = node("Tran_FirstLoginFB", rect((300, 50), (180, 70)), [image("#ffd040")],
                 [node("Txt_Gold", rect(stretch=True), text(40, BROWN))], active=False)
    rule = node("Tran_LoginChinaRule", rect((0, 0), (860, 80)), active=False, children=[
        button("Btn_LoginChinaRule", (-380, 0), (60, 60), WHITE,
               [node("Img_LoginChinaRuleCheck", rect((0, 0), (40, 40)), [image(GREEN)], active=False)]),
        button("Btn_ServiceClause", (-60, 0), (300, 60), CREAM, [label("Txt_Service", 32, key="login_service", color=BLUE)]),
        button("Btn_PrivacyPolicy", (260, 0), (300, 60), CREAM, [label("Txt_Privacy", 32, key="login_privacy", color=BLUE)]),
    ])
    items = node("Tran_Items", rect((0, -140), (860, 10), anchor=(0.5, 1)),
                 [{"type": "VerticalLayoutGroup", "spacing": 35, "childControlWidth": False,
                   "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
                 [tip("Txt_LoginGlobalTips", "login_global_tips"), tip("Txt_LoginChinaTips", "login_china_tips"),
                  tip("Txt_LoginSocialTips", "login_handset_text"), tip("Txt_LoginSocialName", None),
                  item("Btn_LoginFB", "#3b5998", "login_facebook", [first]),
                  item("Btn_LoginApple", "#222222", "login_apple"),
                  item("Btn_LoginPhoneNumber", GREEN, "login_phone"),
                  item("Btn_LoginWX", "#2aae67", "login_wechat"),
                  item("Btn_LogoutApple", RED, "login_logout"),
                  item("Btn_LogoutWechat", RED, "login_logout"),
                  item("Btn_LogoutPhoneNumber", RED, "login_logout"),
                  rule])
    social = page("Page_LoginSocial", [node("Img_Frame", rect((0, 187), (1010, 375)), [image(CREAM)], [
        node("Txt_Title", rect((0, -70), (740, 90), anchor=(0.5, 1)), text(56, ORANGE, key="login_social_title")),
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        items])])
    social_id = page("Page_LoginSocialId", [node("Tran_Frame", rect((0, 0), (1010, 900)), [image(CREAM)], [
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Tips", rect((0, 220), (860, 160)), text(44, BROWN, key="login_save_progress")),
        node("Txt_Award", rect((0, 90), (860, 80)), text(44, "#c8a000", key="login_feedback_cion")),
        button("Btn_LoginFB", (0, -90), (760, 140), "#3b5998", [
            label("Txt_LoginFB", 48, key="login_facebook"),
            node("Tran_GiftWithFB", rect((330, 60), (90, 90)), [image("#ffd040")], active=False)]),
        button("Btn_LoginApple", (0, -270), (760, 140), "#222222", [label("Txt_LoginApple", 48, key="login_apple")]),
    ])])
    clash = page("Page_AccountClash", [node("Tran_Frame", rect((0, -100), (1010, 800)), [image(CREAM)], [
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Tips", rect((0, 80), (860, 240)), text(44, BROWN, key="login_account_clash")),
        button("Btn_Ok", (0, -250), (440, 150), GREEN, [label("Txt_Ok", 52, key="common_ok")]),
    ]), girl_anchor((0, 560))])
    wrong = page("Page_LoginWrongTips", [node("Tran_Frame", rect((0, 0), (1010, 700)), [image(CREAM)], [
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Tips", rect((0, 60), (860, 240)), text(44, BROWN, key="login_wrong_tips")),
        button("Btn_Ok", (0, -220), (440, 150), GREEN, [label("Txt_Ok", 52, key="common_ok")]),
    ])])
    return {"Page_LoginSocial": social, "Page_LoginSocialId": social_id, "Page_AccountClash": clash,
            "Page_LoginWrongTips": wrong}


def loading():
    return page("Page_Loading", [
        node("Img_Bg_Light", rect(stretch=True), [image("#9ad0f0")], active=False),
        node("Img_Bg_Dark", rect((0, -560), (1080, 800)), [image("#5a9ec8")], active=False),
        node("Img_Frame", rect((0, 120), (820, 820)), [image(CREAM)], [
            node("Img_Icon", rect((0, 40), (600, 600)), [image(WHITE)]),
            node("Txt_Loading", rect((0, -340), (700, 80)), text(48, BROWN, key="loading_tips")),
        ]),
    ])


def no_net():
    return page("Page_NoNetTips", [node("Tran_Frame", rect((0, 0), (1010, 760)), [image(CREAM),
                                                                              {"type": "Animator", "controller": "Commonpanel_Controller"}], [
        node("Txt_Title", rect((0, -80), (740, 100), anchor=(0.5, 1)), text(56, ORANGE, key="quest_net_fail")),
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Tips", rect((0, 40), (860, 240)), text(44, BROWN, key="quest_net_text")),
        button("Btn_Ok", (0, -240), (440, 150), GREEN, [node("Txt_CenterBtn", rect(stretch=True), text(52, WHITE, key="common_ok"))]),
    ])])


def privacy():
    return page("Page_Privacy", [node("Tran_Frame", rect((0, 0), (1010, 1100)), [image(CREAM)], [
        node("Txt_Title", rect((0, -90), (740, 110), anchor=(0.5, 1)), text(60, ORANGE, key="privacy_title")),
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Text", rect((0, 150), (860, 420)), text(40, BROWN, key="privacy_text")),
        button("Btn_ServiceClause", (-220, -150), (400, 90), CREAM, [label("Txt_Service", 38, key="login_service", color=BLUE)]),
        button("Btn_PrivacyPolicy", (220, -150), (400, 90), CREAM, [label("Txt_Privacy", 38, key="login_privacy", color=BLUE)]),
        button("Btn_Accept", (0, -380), (500, 160), GREEN, [label("Txt_Accept", 56, key="privacy_accept")]),
    ])])


def update_version():
    return page("Page_UpdateVersion", [node("Tran_Frame", rect((0, 0), (1010, 760)), [image(CREAM)], [
        node("Txt_Title", rect((0, -80), (740, 100), anchor=(0.5, 1)), text(56, ORANGE, key="update_title")),
        close_button((0, 0)) | {"rect": rect((-60, -60), (110, 110), anchor=(1, 1))},
        node("Txt_Tips", rect((0, 40), (860, 240)), text(44, BROWN, key="update_text")),
        button("Btn_Ok", (0, -240), (440, 150), GREEN, [label("Txt_Ok", 52, key="common_ok")]),
    ])])


TIPS = {"bombs_and_elimination": (240, 90, 60), "bombs_and_total_elimination": (230, 140, 40),
        "full_screen_emptying": (70, 160, 220), "make_a_big_bomb": (200, 60, 60),
        "make_a_super_bomb": (160, 60, 200), "mobile_elimination": (60, 180, 110),
        "synthesize_another_bomb": (220, 180, 40), "synthetic_cross_elimination": (40, 170, 170),
        "synthetic_horizontal_and_vertical_bomb": (120, 120, 220), "synthetic_vertical": (220, 100, 160),
        "total_elimination_of_synthesis": (100, 200, 60)}


def png(width, height, rgb):
    # A plain square with a lighter centre: the tip's slot on the loading page.
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            inner = width // 4 <= x < 3 * width // 4 and height // 4 <= y < 3 * height // 4
            row += bytes(min(255, c + 60) if inner else c for c in rgb)
        rows += row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def girl_skeleton():
    sway = lambda a: {"rotate": [{"t": 0, "angle": 0}, {"t": 1, "angle": a}, {"t": 2, "angle": 0}]}
    nod = lambda a: {"rotate": [{"t": 0, "angle": 0}, {"t": 0.5, "angle": a}, {"t": 1, "angle": 0}]}
    bob = lambda dy: {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.5, "x": 0, "y": dy}, {"t": 1, "x": 0, "y": 0}]}
    return {"name": "Girl_Figure",
            "bones": [{"name": "body", "y": -120}, {"name": "head", "parent": "body", "y": 200}],
            "slots": [{"name": "dress", "bone": "body", "y": 80, "width": 160, "height": 200, "color": [0.9, 0.4, 0.5, 1]},
                      {"name": "face", "bone": "head", "width": 120, "height": 120, "color": [1.0, 0.85, 0.7, 1]}],
            "skins": ["default"], "events": [],
            "animations": [{"name": "jieshao", "duration": 2.0, "bones": {"body": sway(4)}},
                           {"name": "yihuo", "duration": 2.0, "bones": {"head": sway(-10)}},
                           # The guides' girl: pleased, talking (once), at rest.
                           {"name": "deyi_1", "duration": 1.0, "bones": {"body": bob(24)}},
                           {"name": "yindao", "duration": 1.0, "bones": {"head": nod(8), "body": bob(10)}},
                           {"name": "breath", "duration": 1.0, "bones": {"body": bob(6)}}]}


def girl_template():
    return {"format": 1, "root": node("spine_ui_girl", rect((0, 0), (300, 400)),
                                      [{"type": "SkeletonGraphic", "skeletonData": "Girl_Figure",
                                        "animationName": "jieshao", "loop": True}])}


def write(path, data):
    path = os.path.join(ASSETS, path)
    if isinstance(data, (dict, list)):
        data = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def main():
    pages = {"Page_Login": login(), "Page_ArchieveConflict": archive_conflict(), "Page_Loading": loading(),
             "Page_NoNetTips": no_net(), "Page_Privacy": privacy(), "Page_UpdateVersion": update_version()}
    pages.update(social_pages())
    for name, tmpl in pages.items():
        write("ui/templates/%s.tmpl.json" % name, tmpl)
    for name, rgb in TIPS.items():
        write("ui/sprites/%s.png" % name, png(48, 48, rgb))
    write("anim/Girl_Figure.skel.json", girl_skeleton())
    write("shell/spine_ui_girl.tmpl.json", girl_template())


if __name__ == "__main__":
    main()

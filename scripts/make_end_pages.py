#!/usr/bin/env python3
"""Writes the templates of the pages that end or interrupt a level (pause, give-up confirmation with
its tips panel, continue offer, win page, all-levels-passed and system unlock) and the gold counter
under assets/ui/templates/, their skeletons under assets/anim/, their plain sprites under
assets/ui/sprites/, their tones under assets/ui/sounds/ and their language rows. Plain authored
shapes, colours and tones; the same bytes on every run."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, button, page, widget, safe = (mb.node, mb.rect, mb.image, mb.text, mb.button, mb.page,
                                                       mb.widget, mb.safe)
CREAM, BROWN, GREEN, BLUE, RED, GOLD, WHITE, CLEAR = (mb.CREAM, mb.BROWN, mb.GREEN, mb.BLUE, mb.RED, mb.GOLD,
                                                      mb.WHITE, mb.CLEAR)


def clips(*entries):
    # Legacy clips: (name, seconds, loop).
    return {"type": "Animation", "playAutomatically": False,
            "clips": [{"name": n, "length": t, "loop": loop} for n, t, loop in entries]}


def hlayout(spacing):
    return {"type": "HorizontalLayoutGroup", "spacing": spacing, "childAlignment": "MiddleCenter",
            "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}


def label(name, pos, size, font, key=None, literal=None, color=BROWN, outline=None, active=True):
    return node(name, rect(pos, size), text(font, color, key=key, literal=literal, outline=outline), active=active)


# ---- Pause: a bar of round buttons at the bottom left ----

def battle_pause():
    def round_button(name, pos, sprite, key):
        # Untinted: the on/off sprites carry their own colours; the word stands beside the button,
        # away from the screen's edge.
        return node(name, rect(pos, (150, 150)), [image(WHITE, sprite), {"type": "Button"}], [
            label("Txt_Name", (240, 0), (300, 80), 48, key=key, color=WHITE, outline="#2e4dac")])

    bar = node("Tran_LeftBottom", rect((90, 90), (160, 900), anchor=(0, 0)), [
        clips(("Tran_LeftBottom_In_Anim", 0.25, False), ("Tran_LeftBottom_In2_Anim", 0.3, False),
              ("Tran_LeftBottom_Out_Anim", 0.15, False), ("Tran_LeftBottom_Out2_Anim", 0.2, False))], [
        round_button("Btn_GiveUp", (0, 720), "suspend_button_giveup", "giveup_button"),
        round_button("Btn_Vibration", (0, 540), "suspend_button_vibration_on", "pause_vibration"),
        round_button("Btn_Music", (0, 360), "suspend_button_music_o", "pause_music"),
        round_button("Btn_Sound", (0, 180), "suspend_button_sound_on", "pause_sound"),
        node("Img_BtnBg", rect((0, 0), (160, 160)), [mb.look_image("battle_button_zt2")], [
            node("Btn_Pause", rect((0, 0), (130, 130)), [mb.look_image("battle_button_zt"), {"type": "Button"}])]),
    ])
    return page("Page_BattlePause", [safe([
        node("Btn_Shade", rect(stretch=True), [image(CLEAR), {"type": "Button"}]),
        label("Txt_Paused", (0, 300), (800, 120), 80, key="pause_title", color=WHITE, outline="#2e4dac"),
        bar])])


# ---- The give-up tips panel and the confirmation around it ----

def give_up_tips_tree(name="Sol_GiveUpTips"):
    def dog(n):
        return node("Tran_BalloonDog_%d" % n, rect((0, 0), (170, 200)), children=[
            node("Img_Dog", rect((0, 20), (130, 130)), [image(WHITE, "balloondog_balloon_%d" % n)]),
            label("Txt_Balloons", (0, -70), (170, 60), 44, literal="x%d" % n, color="#fff8d5", outline="#7c3b4e"),
        ], active=False)

    balloon = node("Tran_FireBalloon", rect((0, 0), (160, 220)), children=[
        node("Img_Balloon", rect((0, 40), (140, 150)), [image(WHITE, "balloon_img_01")]),
        node("Img_Basket", rect((0, -70), (70, 50)), [image("#9b6a3c")]),
        node("Img_Award", rect((45, -40), (60, 60)), [image(GOLD)]),
    ], active=False)
    icons = node("Tran_BattleResurgenceIcons", rect((0, -40), (700, 180)), [hlayout(40)], [
        node("Img_Item_%d" % k, rect((0, 0), (150, 150)), [image(WHITE)], active=False) for k in (1, 2, 3)])

    def slider(children):
        return node("ProgressSlider", rect((0, -60), (700, 120)), [image("#e9d7b0")], children)

    return node(name, rect(size=(860, 460)), children=[
        node("Tran_GiveUpConfirm", rect((0, 0), (860, 460)), children=[
            label("Txt_Confirm", (0, 0), (820, 300), 48, key="giveup_confirm_tips")], active=False),
        node("Tran_BattleResurgence", rect((0, 0), (860, 460)), children=[
            label("Txt_Tips", (0, 150), (820, 120), 44, key="level_continue_text01"), icons], active=False),
        node("Tran_Action", rect((0, 0), (860, 460)), children=[
            label("Txt_Action_Tips", (0, 150), (820, 140), 40, key="common_lose1"),
            node("Tran_ActiontList", rect((0, -60), (820, 220)), [hlayout(180)]),
            node("Tran_ActiontListPool", rect((0, -60), (10, 10)), children=[balloon, dog(1), dog(2), dog(3)]),
        ], active=False),
        node("Tran_Collection", rect((0, 0), (860, 460)), children=[
            label("Txt_Collection_Tips", (0, 150), (820, 140), 40, key="common_lose_award"),
            slider([node("Img_CollectionTarget", rect((-330, 0), (110, 110)), [image(WHITE, "bef_add_mix4")]),
                    node("Tran_CollectionAward", rect((330, 0), (10, 10))),
                    label("Txt_CollectionProgress", (0, 0), (400, 80), 44, literal="0/0")]),
        ], active=False),
        node("Tran_BattlePass", rect((0, 0), (860, 460)), children=[
            label("Txt_BattlePass_Tips", (0, 150), (820, 140), 40, key="common_lose_award"),
            slider([node("Img_Target", rect((-330, 0), (110, 110)), [image(WHITE, "puppypass_icon")]),
                    label("Txt_BattlePassProgress", (0, 0), (400, 80), 44, literal="0/0"),
                    node("Tran_Award", rect((330, 0), (130, 130)), children=[
                        node("Img_BattlePassAwardGold", rect((0, 0), (110, 110)), [image(GOLD, "icon_gold")], [
                            label("Txt_BattlePassAwardGold", (0, -60), (160, 60), 40, literal="0", color=WHITE,
                                  outline=BROWN)]),
                        node("Tran_BattlePassProgressAward", rect((0, 0), (10, 10)))])]),
        ], active=False),
    ])


def give_up_tips():
    return {"format": 1, "root": give_up_tips_tree()}


def frame_parts(title_key):
    return [
        node("Img_Frame1", rect((0, 0), (1000, 1000)), [mb.look_image("frame_com1_bg2")]),
        node("Img_Frame2", rect((0, 60), (900, 600)), [mb.look_image("frame_com2_bg1")]),
        node("Img_Frame3", rect((0, 420), (1000, 160)), [mb.look_image("frame_com2_bg2")]),
        node("Txt_Title", rect((0, 420), (740, 110)), text(64, "#f3e8ab", key=title_key, shadow="#2e4dac",
                                                           outline="#2e4dac")),
        node("Btn_Close", rect((440, 430), (110, 110)), [mb.look_image("common_button_close"), {"type": "Button"}],
             [node("Txt_X", rect(stretch=True), text(60, WHITE, literal="X"))]),
    ]


def give_up_confirm():
    return page("Page_GiveUpConfirm", [safe([
        node("Frame", rect((0, 0), (1000, 1000)), children=frame_parts("giveup_title")),
        node("Tran_GiveUpTips", rect((0, 60), (860, 460)), children=[give_up_tips_tree()]),
        button("Btn_Cancel", (0, -380), (460, 150), RED, [
            label("Txt_GiveUp", (0, 0), (440, 130), 56, key="giveup_button", color=WHITE, outline="#7c1e1b")]),
    ])])


# ---- The gold counter ----

def common_gold_tree(name="Sol_CommonGold"):
    return node(name, rect(size=(340, 110)), children=[
        node("Img_Bg", rect((0, 0), (340, 100)), [mb.look_image("common_gold_bg")]),
        node("Img_Gold", rect((-120, 0), (100, 100)), [image(GOLD, "icon_gold")]),
        label("Txt_Gold", (40, 0), (220, 90), 52, literal="0", color=WHITE, outline=BROWN),
    ])


def common_gold():
    return {"format": 1, "root": common_gold_tree()}


# ---- The continue offer: moves for gold, or for an advert ----

def battle_resurgence():
    gold_icon = node("Img_CostIcon", rect((-130, 0), (90, 90)), [image(GOLD, "icon_gold")])
    frame = node("Frame", rect((0, 0), (1000, 1000)), children=frame_parts("continue_title") + [
        node("Tran_AwardPropList", rect((0, -200), (800, 160)))])
    single = node("Tran_SingleBtn", rect((0, -360), (1000, 200)), children=[
        button("Btn_Resurgence", (0, 0), (520, 170), GREEN, [
            node("Tran_Resurgence_Content", rect((0, 0), (400, 150)), children=[
                gold_icon, label("Txt_CostGold", (50, 0), (260, 120), 74, literal="900", color=WHITE,
                                 outline="#2b6e2e")])]),
        node("Tran_RebornAwards_Single", rect((0, 150), (600, 120)))])
    double = node("Tran_DoubleBtn", rect((0, -360), (1000, 200)), children=[
        button("Btn_ResurgenceDouble", (-220, 0), (420, 170), GREEN, [
            node("Tran_ResurgenceDouble_Content", rect((0, 0), (360, 150)), children=[
                node("Img_CostIcon", rect((-110, 0), (80, 80)), [image(GOLD, "icon_gold")]),
                label("Txt_CostGoldDouble", (30, 0), (200, 100), 68, literal="900", color=WHITE,
                      outline="#2b6e2e")])]),
        button("Btn_Ads", (220, 0), (420, 170), BLUE, [
            label("Txt_Ads", (0, 0), (400, 150), 52, key="continue_ads", color=WHITE, outline="#1e3f7c")]),
        node("Tran_Award_Continue_Double", rect((-220, 150), (400, 100))),
        node("Tran_Award_Continue_Ads", rect((220, 150), (400, 100)))])
    steps = node("Txt_Steps", rect((0, 60), (200, 120)),
                 text(80, "#ffe14d", literal="+5", outline=BROWN) + [
                     clips(("Page_BattleResurgence_Txt_Steps_in_Anim", 0.3, False))], active=False)
    steps_dst = label("Txt_StepsDst", (0, 20), (160, 90), 56, literal="+0", color=WHITE, outline=BROWN,
                      active=False)
    up = node("Tran_Up", rect((0, 180), (1000, 1000)), children=[
        frame, node("Tran_GiveUpTips", rect((0, 80), (860, 460)), children=[give_up_tips_tree()]),
        steps, steps_dst, single, double])
    return page("Page_BattleResurgence", [safe([
        up,
        node("Tran_Down", rect((0, -720), (1000, 300)), children=[
            node("Sol_Polling", rect((0, 0), (1000, 300)), [image("#fbe3b0")], [
                label("Txt_Offers", (0, 0), (900, 100), 44, key="continue_offers")])], active=False),
        node("Tran_Gold", rect((-330, -120), (340, 110), anchor=(1, 1)), children=[common_gold_tree()]),
    ])])


# ---- The win page: title with stars, a character, the star advert; the endless well-done ----

STAR_X = (-230, 0, 230)
STAR_Y = (40, 90, 40)


def victory_words_skeleton():
    # The ribbon title; each star pops in turn and raises "open_k" as it lands. "in_N" brings N
    # stars, "N_M" the added star, "breath_N" holds.
    bones = [{"name": "root"}, {"name": "ribbon", "parent": "root"},
             {"name": "control_victory", "parent": "ribbon", "y": 20},
             {"name": "control_score", "parent": "ribbon", "y": -150},
             {"name": "control_lv", "parent": "ribbon", "y": 440},  # above the raised middle star
             {"name": "control_texiao", "parent": "ribbon", "y": 60},
             {"name": "control_title", "parent": "ribbon", "y": 20}]
    bones += [{"name": "control_xingxing_%d" % (k + 1), "parent": "ribbon", "x": STAR_X[k], "y": 160 + STAR_Y[k]}
              for k in range(3)]
    slots = [{"name": "ribbon", "bone": "ribbon", "width": 900, "height": 200, "color": [0.93, 0.35, 0.25, 1]},
             {"name": "band", "bone": "ribbon", "width": 760, "height": 110, "color": [1.0, 0.85, 0.45, 1]}]
    slots += [{"name": "star_%d" % (k + 1), "bone": "control_xingxing_%d" % (k + 1), "width": 170, "height": 170,
               "rotation": 45, "color": [1.0, 0.84, 0.2, 1]} for k in range(3)]
    animations = []
    for n in (1, 2, 3):
        events = [{"name": "open_%d" % k, "t": round(0.3 + 0.25 * k, 2)} for k in range(1, n + 1)]
        duration = round(0.3 + 0.25 * n + 0.2, 2)
        tracks = {"ribbon": {"scale": mb.scale_track([(0, 0.0), (0.2, 1.1), (0.3, 1.0)])}}
        for k in range(1, 4):
            land = round(0.3 + 0.25 * k, 2)
            if k <= n:
                tracks["control_xingxing_%d" % k] = {"scale": mb.scale_track(
                    [(0, 0.0), (round(land - 0.2, 2), 0.0), (land, 1.0)])}
            else:
                tracks["control_xingxing_%d" % k] = {"scale": mb.scale_track([(0, 0.25), (duration, 0.25)])}
        animations.append({"name": "in_%d" % n, "duration": duration, "events": events, "bones": tracks})
        # The hold keeps the stars not earned small, as "in_N" left them.
        hold = {"ribbon": {"scale": mb.scale_track([(0, 1.0), (0.5, 1.03), (1.0, 1.0)])}}
        for k in range(n + 1, 4):
            hold["control_xingxing_%d" % k] = {"scale": mb.scale_track([(0, 0.25), (1.0, 0.25)])}
        animations.append({"name": "breath_%d" % n, "duration": 1.0, "bones": hold})
    for n in (1, 2):
        animations.append({"name": "%d_%d" % (n, n + 1), "duration": 0.5,
                           "events": [{"name": "open_%d" % (n + 1), "t": 0.3}],
                           "bones": dict({"control_xingxing_%d" % (n + 1): {"scale": mb.scale_track(
                               [(0, 0.25), (0.3, 1.2), (0.5, 1.0)])}}, **{
                               "control_xingxing_%d" % k: {"scale": mb.scale_track([(0, 0.25), (0.5, 0.25)])}
                               for k in range(n + 2, 4)})})
    return {"name": "Victory_Words", "bones": bones, "slots": slots, "skins": ["default", "zh_cn", "en"],
            "events": ["open_1", "open_2", "open_3"], "animations": animations}


def victory_words_up_skeleton():
    names = ["in_%d" % n for n in (1, 2, 3)] + ["1_2", "2_3"]
    return {"name": "Victory_WordsUp", "bones": [{"name": "root"}, {"name": "shine", "parent": "root", "y": 120}],
            "slots": [{"name": "shine", "bone": "shine", "width": 300, "height": 40, "color": [1, 1, 1, 0.6]}],
            "skins": ["default"], "events": [],
            "animations": [{"name": n, "duration": 0.5, "bones": {
                "shine": {"scale": mb.scale_track([(0, 0.0), (0.5, 1.0)])}}} for n in names]}


def victory_role_skeleton():
    data = mb.role_skeleton()
    data["name"] = "Victory_Role"
    data["animations"][0]["name"] = "deyi"
    return data


def endless_skeleton():
    return {"name": "Endless_WellDone",
            "bones": [{"name": "root"}, {"name": "badge", "parent": "root"}],
            "slots": [{"name": "badge", "bone": "badge", "width": 520, "height": 320, "color": [0.55, 0.2, 0.75, 1]},
                      {"name": "band", "bone": "badge", "width": 440, "height": 90, "color": [1.0, 0.85, 0.4, 1]}],
            "skins": ["default", "zh_cn", "en"], "events": [],
            "animations": [
                {"name": "in", "duration": 0.4, "bones": {"badge": {"scale": mb.scale_track(
                    [(0, 0.0), (0.3, 1.1), (0.4, 1.0)])}}},
                {"name": "breath", "duration": 1.2, "bones": {"badge": {"scale": mb.scale_track(
                    [(0, 1.0), (0.6, 1.04), (1.2, 1.0)])}}}]}


def battle_success():
    words = node("Tran_words", rect((0, 300), (900, 600)), children=[
        node("Tran_Title", rect((0, 0), (10, 10))),
        node("Img_Words", rect((0, 20), (600, 120)), [image(WHITE, "battle_level_txt_sl_en")]),
        label("Txt_Score", (0, -150), (700, 90), 56, literal="0", color=WHITE, outline=BROWN),
        label("Txt_LevelId", (0, 440), (600, 90), 60, key="level_id_2", color=WHITE, outline="#2e4dac"),
        node("Tran_TitleUp", rect((0, 0), (10, 10))),
    ])
    stars = [node("Tran_star_%d" % (k + 1), rect((STAR_X[k], 460 + STAR_Y[k]), (10, 10))) for k in range(3)]
    content = node("Tran_Content", rect((0, 0), (1080, 1400)), children=[
        node("Tran_SuccessEffect", rect((0, 360), (10, 10))),
        node("Victory", rect((0, 0), (1080, 1400)), children=[words] + stars)])
    continue_holder = node("Tran_Continue", rect((0, -560), (700, 120)), [
        clips(("Continue_Button_In_Anim", 0.2, False), ("Continue_Button_Out_Anim", 0.1, False))],
        [mb.continue_widget()["root"]], active=False)
    star_ads = node("Tran_StarAds", rect((0, -300), (700, 300)), [
        clips(("Page_BattleSuccess_Tran_StarAds_Controller", 0.4, False))], [
        button("Btn_Ad", (0, 40), (460, 150), BLUE, [
            label("Txt_Ad", (0, 0), (440, 130), 48, key="success_star_ads", color=WHITE, outline="#1e3f7c")]),
        node("Tran_AdGray", rect((0, 40), (460, 150)), [image("#9a9a9a")], [
            label("Txt_AdDone", (0, 0), (440, 130), 48, key="success_star_ads", color=WHITE)], active=False),
        node("Tran_Gift", rect((0, -90), (520, 60)), [image("#5a3a1a")], [
            node("Img_SliderStarAds", rect((0, 0), (500, 40)),
                 [{"type": "Image", "color": GOLD, "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]),
            node("Img_GiftBox", rect((280, 0), (80, 80)), [image(RED, "icon_gift")])]),
    ], active=False)
    normal = node("Tran_Normal", rect(stretch=True), children=[
        content,
        node("Charactor", rect((-330, -420), (300, 420)), children=[
            node("Tran_Charactor", rect((0, 0), (300, 420)), [
                clips(("Common_LeftAnimation_In_Ani", 0.3, False), ("Common_LeftAnimation_Out_Ani", 0.3, False))])]),
        continue_holder, star_ads])
    endless = node("Tran_EndlessMode", rect(stretch=True), children=[
        node("frame", rect((0, 0), (1000, 900)), children=[
            node("Img_Frame2", rect((0, 0), (1000, 900)), [image("#3b1f5c", "frame_superhard_com2_bg1")]),
            node("Img_Frame3", rect((0, 380), (1000, 140)), [image("#730033", "frame_superhard_com2_bg2")])]),
        label("Txt_EndlessModeLevel", (0, 380), (800, 110), 60, key="level_id", color=WHITE, outline="#730033"),
        node("Tran_EndlessModeCenter", rect((0, 0), (600, 500)), children=[
            node("Tran_EndlessSpine", rect((0, 0), (10, 10))),
            node("Btn_EndlessMode", rect((0, 0), (600, 500)), [image(CLEAR), {"type": "Button"}])])],
        active=False)
    return page("Page_BattleSuccess", [safe([normal, endless])])


# ---- All levels passed: the girl cheers over a glow clipped to the panel ----

ALL_PASSED_GIRL = "spine_ui_alllevelpassed_girl"


def all_level_passed():
    return page("Page_AllLevelPassed", [safe([
        node("Tran_Effect", rect((0, 150), (10, 10)), children=[node("Tran_Area", rect((0, 0), (1000, 1100)))]),
        node("Tran_Up", rect((0, 0), (1080, 1920)), children=[
            node("Img_BG", rect((0, 150), (1000, 1100)), [image(CREAM, "alllevelpassed_bg")]),
            label("Txt_Title", (0, 620), (900, 130), 72, key="alllevelpassed_title", color="#f3e8ab",
                  outline="#2e4dac"),
            node("GirlMask", rect((0, 60), (700, 760)), [image(CLEAR), {"type": "RectMask2D"}], [
                node("Tran_Girl", rect((0, -300), (10, 10)))]),
            label("Txt_Tips", (0, -300), (900, 150), 44, key="alllevelpassed_tips"),
        ]),
        node("Tran_Continue", rect((0, -640), (700, 120)), children=[mb.continue_widget()["root"]]),
    ])])


def all_passed_girl_skeleton():
    data = mb.role_skeleton()
    data["name"] = "AllLevelPassed_Girl"
    return data


# ---- System unlock: the feature's icon pops in with its title image and the unlock text ----

UNLOCK_SYSTEMS = {  # the table's Id -> the icon's colour
    "Page_Team": [0.3, 0.7, 0.4, 1], "Page_Rank": [0.95, 0.7, 0.2, 1], "Page_Mail": [0.35, 0.55, 0.95, 1],
    "Page_Shop": [0.9, 0.35, 0.45, 1]}


def unlock_icon_skeleton(system, color):
    # "in" pops the badge up, "out" shrinks it away; the title image follows "control_title".
    return {"name": "SystemIcon_" + system,
            "bones": [{"name": "root"}, {"name": "badge", "parent": "root"},
                      {"name": "control_title", "parent": "root", "y": -230}],
            "slots": [{"name": "disc", "bone": "badge", "width": 320, "height": 320, "color": [1.0, 0.93, 0.7, 1]},
                      {"name": "badge", "bone": "badge", "width": 230, "height": 230, "rotation": 45,
                       "color": color}],
            "skins": ["default"], "events": [],
            "animations": [
                {"name": "in", "duration": 0.4, "bones": {"badge": {"scale": mb.scale_track(
                    [(0, 0.0), (0.3, 1.15), (0.4, 1.0)])}, "control_title": {"scale": mb.scale_track(
                        [(0, 0.0), (0.3, 0.0), (0.4, 1.0)])}}},
                {"name": "out", "duration": 0.3, "bones": {"badge": {"scale": mb.scale_track(
                    [(0, 1.0), (0.1, 1.1), (0.3, 0.0)])}, "control_title": {"scale": mb.scale_track(
                        [(0, 1.0), (0.3, 0.0)])}}}]}


def system_unlock():
    return page("Page_SystemUnlock", [safe([
        node("Tran_Effect", rect((0, 250), (10, 10)), active=False),
        node("Tran_Ribbon", rect((0, 560), (900, 150)), [image("#e0553a", "systemunlock_ribbon")], [
            label("Txt_Ribbon", (0, 0), (860, 120), 64, key="systemunlock_title", color=WHITE,
                  outline="#7c1e1b")]),
        node("Tran_Icon", rect((0, 250), (10, 10))),
        node("Img_Words", rect((0, 20), (480, 120)), [image(WHITE)]),
        label("Txt_UnlockDes", (0, -180), (900, 200), 48, literal="", color=WHITE, outline=BROWN),
        node("Continue", rect((0, -600), (700, 120)), children=[
            node("Tran_Continue", rect((0, 0), (700, 120)), [
                clips(("Continue_Button_In_Anim", 0.2, False), ("Continue_Button_Out_Anim", 0.1, False))], [
                node("Tran_ContinueEffect", rect((0, -60), (10, 10))),
                label("Txt_Continue", (0, 0), (700, 90), 48, key="level_taptoc", color=WHITE,
                      outline="#394f95")], active=False)]),
    ])])


# ---- Sprites and language rows ----

# The pause switches and the booster icons are make_icons.py's.
SPRITES = {
    "balloondog_balloon_1": (250, 120, 160), "balloondog_balloon_2": (250, 150, 120),
    "balloondog_balloon_3": (250, 180, 80),
    "sj_icon_hongqizi": (220, 40, 40), "sj_icon_hongqizi_new": (240, 60, 60), "bef_add_mix4": (60, 170, 230),
    "pk_icon_shandian1": (250, 220, 40), "puppypass_icon": (200, 140, 90),
    "prop_add0_big": (255, 225, 77), "icon_gift": (217, 83, 79),
    "alllevelpassed_bg": (255, 236, 200), "systemunlock_ribbon": (224, 85, 58),
}

def gold_coin(size=128):
    """The shared gold icon: a round coin with a deep rim, a raised inner ring, a face shaded from
    a light top-left to a deep bottom-right, a struck star and a gloss, 4x4 samples a pixel."""
    rim, deep, face, light, gloss = (150, 92, 18), (205, 140, 30), (242, 194, 48), (255, 232, 140), (255, 250, 220)
    c = size / 2
    star = [(c + (0.26 if i % 2 == 0 else 0.11) * size * math.sin(i * math.pi / 5),
             c - (0.26 if i % 2 == 0 else 0.11) * size * math.cos(i * math.pi / 5)) for i in range(10)]

    def sample(x, y):
        r = math.hypot(x - c, y - c) / c
        if r > 0.96:
            return None
        shade = min(1.0, max(0.0, 0.5 + ((x - c) + (y - c)) / (2.2 * c)))  # 0 top-left, 1 bottom-right
        if r > 0.84:
            return mb.mix(deep, rim, (r - 0.84) / 0.12)
        if 0.66 < r <= 0.74:  # the raised ring: lit on the top-left, dark on the bottom-right
            return mb.mix(light, deep, shade)
        colour = mb.mix(light, face, min(1.0, shade * 1.6)) if shade < 0.62 else mb.mix(face, deep, (shade - 0.62) / 0.38)
        if mb.in_polygon(star, x, y):
            colour = mb.mix(light, deep, 1.0 - shade)  # struck in: lit where the face is dark
        if math.hypot(x - 0.62 * c, y - 0.5 * c) < 0.16 * c:
            colour = mb.mix(colour, gloss, 0.7)
        return colour

    def pixel(x, y):
        total, hits = [0, 0, 0], 0
        for sy in range(4):
            for sx in range(4):
                got = sample(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                if got is not None:
                    hits += 1
                    total = [total[i] + got[i] for i in range(3)]
        if not hits:
            return (0, 0, 0, 0)
        return tuple(round(v / hits) for v in total) + (round(255 * hits / 16),)

    return mb.rgba_png(size, size, pixel)


# The title images (battle_level_txt_sl_*, system_words_*) are drawn words: make_icons.py writes them.
def write_pause_looks():
    # The pause bar's background behind the pause button in the three looks (the button itself is
    # the in-level screen's, drawn with its looks).
    for name, colours in (("battle_button_zt2", ("#fff8e0", "#ffe6a0", "#c99a2e")),
                          ("hardlevels_battle_button_zt2", ("#f6efff", "#e2d2fb", "#8b5fd6")),
                          ("superhard_battle_button_zt2", ("#fff0f5", "#fbd3e1", "#b8285e"))):
        mb.write_look_sprite(name, mb.panel(96, 96, 30, *colours, edge_width=5))
    # The gold counter's pill in the three looks (blue, violet, crimson).
    for name, colours in (("common_gold_bg", ("#5a7ad0", "#2e4dac", "#1e3270")),
                          ("hardlevels_gold_bg", ("#9a52e6", "#6d0fcd", "#46078a")),
                          ("superhard_gold_bg", ("#b03a66", "#730033", "#4a0020"))):
        mb.write_look_sprite(name, mb.panel(120, 64, 28, *colours, edge_width=4))


LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("pause_title", "暂停", "Paused"),
    ("pause_music", "音乐", "Music"),
    ("pause_sound", "音效", "Sound"),
    ("pause_vibration", "振动", "Vibration"),
    ("giveup_title", "放弃关卡", "Give up?"),
    ("giveup_button", "放弃", "Give up"),
    ("giveup_confirm_tips", "现在放弃将失去一点体力。", "Giving up now costs a life."),
    ("level_continue_text01", "继续游戏可获得额外{0}步！", "Continue and get {0} extra moves!"),
    ("common_lose1", "放弃将失去{0}！", "Giving up loses {0}!"),
    ("common_lose2", "放弃将失去{0}和{1}！", "Giving up loses {0} and {1}!"),
    ("common_lose3", "放弃将失去{0}、{1}和{2}！", "Giving up loses {0}, {1} and {2}!"),
    ("common_lose4", "放弃将失去{0}、{1}、{2}和{3}！", "Giving up loses {0}, {1}, {2} and {3}!"),
    ("common_lose5", "放弃将失去{0}、{1}、{2}、{3}和{4}！", "Giving up loses {0}, {1}, {2}, {3} and {4}!"),
    ("common_lose_award", "只差一点就能获得{0}奖励了！", "You were close to the {0} reward!"),
    ("Golden_level", "黄金关卡", "the golden level"),
    ("collectactivity_006", "红旗", "your flags"),
    ("collectactivity_007", "飞鱼", "your fish"),
    ("fly_sure", "连胜奖励", "your win streak"),
    ("magicshow_009", "闪电", "your lightning"),
    ("balloonrise_08", "气球", "your balloons"),
    ("puppypass_027", "通行证", "pass"),
    ("continue_title", "步数用完了", "Out of moves!"),
    ("continue_ads", "看广告继续", "Watch to continue"),
    ("continue_offers", "超值礼包", "Special offers"),
    ("success_star_ads", "看广告多得一颗星", "Watch for one more star"),
    ("level_score_2", "得分", "Score"),
    ("alllevelpassed_title", "恭喜通关！", "Congratulations!"),
    ("alllevelpassed_tips", "你已通过全部关卡，更多关卡即将到来！", "You passed every level. More levels are coming soon!"),
    ("systemunlock_title", "新功能解锁", "New feature"),
    ("system_unlock_Page_Team", "战队已解锁，和好友一起闯关吧！", "Teams are open: play together with friends!"),
    ("system_unlock_Page_Rank", "排行榜已解锁，看看你的名次吧！", "Rankings are open: see where you stand!"),
    ("system_unlock_Page_Mail", "邮箱已解锁，记得查收奖励！", "Mail is open: collect your rewards there!"),
    ("system_unlock_Page_Shop", "商店已解锁，快去逛逛吧！", "The shop is open: take a look!"),
]


def main():
    templates = {
        "Page_BattlePause": battle_pause(),
        "Sol_GiveUpTips": give_up_tips(),
        "Page_GiveUpConfirm": give_up_confirm(),
        "Sol_CommonGold": common_gold(),
        "Page_BattleResurgence": battle_resurgence(),
        "fx_common_feedback_light01": mb.particle("fx_common_feedback_light01", False, 0.6),
        "fx_common_feedback_light02": mb.particle("fx_common_feedback_light02", False, 0.6),
        "fx_common_award_light02": mb.particle("fx_common_award_light02", False, 0.8),
        "Page_BattleSuccess": battle_success(),
        "spine_ui_victory_words": mb.skel_template("spine_ui_victory_words", "Victory_Words", "in_1", False,
                                                   (900, 600)),
        "spine_ui_victory_words_up": mb.skel_template("spine_ui_victory_words_up", "Victory_WordsUp", "in_1", False,
                                                      (400, 100)),
        "spine_ui_victory_role": mb.skel_template("spine_ui_victory_role", "Victory_Role", "deyi", True, (300, 420)),
        "spine_ui_endless_welldone": mb.skel_template("spine_ui_endless_welldone", "Endless_WellDone", "in", False,
                                                      (520, 320)),
        "fx_ui_victoryglow": mb.particle("fx_ui_victoryglow", True, 1.0),
        "fx_ui_victoryglow_star_ring": mb.particle("fx_ui_victoryglow_star_ring", True, 1.0),
        "Page_AllLevelPassed": all_level_passed(),
        ALL_PASSED_GIRL: mb.skel_template(ALL_PASSED_GIRL, "AllLevelPassed_Girl", "huanhu", True, (300, 420)),
        "fx_Stageclear_lastlevel": mb.particle("fx_Stageclear_lastlevel", True, 1.5),
        "Page_SystemUnlock": system_unlock(),
        "fx_ui_reward_backglow": mb.particle("fx_ui_reward_backglow", True, 1.2),
    }
    for system, color in UNLOCK_SYSTEMS.items():
        name = "system_icon_" + system
        templates[name] = mb.skel_template(name, "SystemIcon_" + system, "in", False, (320, 320))
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, rgb in SPRITES.items():
        mb.write(os.path.join(mb.ASSETS, "ui", "sprites", name + ".png"), mb.png(16, 16, rgb))
    mb.write(os.path.join(mb.ASSETS, "ui", "sprites", "icon_gold.png"), gold_coin())
    write_pause_looks()
    for name, data in (("Victory_Words", victory_words_skeleton()), ("Victory_WordsUp", victory_words_up_skeleton()),
                       ("Victory_Role", victory_role_skeleton()), ("Endless_WellDone", endless_skeleton()),
                       ("AllLevelPassed_Girl", all_passed_girl_skeleton())):
        mb.write_json("anim", name + ".skel.json", data)
    for system, color in UNLOCK_SYSTEMS.items():
        mb.write_json("anim", "SystemIcon_%s.skel.json" % system, unlock_icon_skeleton(system, color))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

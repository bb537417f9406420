#!/usr/bin/env python3
"""Writes the in-level screen's templates under assets/ui/templates/ (Page_Battle and its booster and
target widgets), the level start screen's (Page_LevelDetail, its booster and target widgets and its
event rows), the skeletons and animator controllers they play under assets/anim/, their plain
sprites under assets/ui/sprites/, their language rows, and the particle effects the in-level page
loads under assets/battle/particles/. Plain authored shapes and colours; the same bytes on every run."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_banners import png, write as write_bytes, LANGUAGES, panel, star, write_look_sprite  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CREAM = "#f4ead2"
BROWN = "#5a3a1a"
BLUE = "#3b7dd8"
DARK = "#1c3b97"
GOLD = "#ffd040"
GREEN = "#4caf50"
GREY = "#9e9e9e"
RED = "#d9534f"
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


def text(size, color=BROWN, key=None, literal=None, outline=None):
    comps = [{"type": "Text", "fontSize": size, "color": color, "alignment": "MiddleCenter"}]
    if outline:
        comps.append({"type": "Outline", "effectColor": outline, "effectDistance": [2, -2]})
    if literal is not None:
        comps[0]["text"] = literal
    if key:
        comps.append({"type": "Localization", "LocalizationKey": key})
    return comps


def box(name, pos, size, color, children=None, active=True):
    return node(name, rect(pos, size), [image(color)], children, active)


def look_box(name, pos, size, sprite, children=None, active=True, sliced=True):
    # An image that takes a look sprite: untinted, the Normal look in the template.
    comp = {"type": "Image", "color": WHITE, "sprite": sprite}
    if sliced:
        comp["imageType"] = "Sliced"
    return node(name, rect(pos, size), [comp], children, active)


def button(name, pos, size, color, children=None, extra=None):
    return node(name, rect(pos, size), [image(color), {"type": "Button"}] + (extra or []), children)


def skeleton_node(name, data, animation, pos=(0, 0), size=(200, 200), loop=True):
    return node(name, rect(pos, size), [{"type": "SkeletonGraphic", "skeletonData": data,
                                         "animationName": animation, "loop": loop}])


def page_battle():
    step = node("Txt_Step", rect((0, -20), (200, 90)), text(72, DARK, literal="0") +
                [{"type": "Animator", "controller": "Page_Battle_Txt_Step_Controller"}], [
        look_box("Img_StepFlag", (0, 70), (150, 40), "battle_button_moves"),
        node("Txt_Step_Light", rect(stretch=True), text(72, WHITE, literal="0"), active=False),
    ])
    # The page places the stars and sizes the mask from the bar's left end.
    def from_left(r, x):
        r.update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [x, 0]})
        return r
    star = lambda i, x: node("Img_Star%d" % i, from_left(rect((0, 0), (60, 60)), x),
                             [{"type": "Image", "color": WHITE, "sprite": "battle_star_2"}])
    score = node("TopScore", rect((0, -210), (620, 120)), children=[
        node("Score", rect((0, 30), (600, 60)), children=[
            node("Txt_ScorePre", rect((-120, 0), (240, 60)), text(40, DARK, key="battle_score")),
            node("Txt_Score", rect((120, 0), (240, 60)), text(44, DARK, literal="0", outline="#409ee7")),
        ]),
        look_box("Img_ScoreProgressBg", (0, -30), (560, 36), "battle_jindutiao1", [
            node("Img_ScoreMask", dict(from_left(rect((0, 0), (0, 30)), 10), pivot=[0, 0.5]),
                 [image("#ffffff00"), {"type": "RectMask2D"}], [
                node("Img_ScoreProgress", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                           "anchoredPosition": [0, 0], "sizeDelta": [540, 30]}, [image(GOLD)]),
            ]),
            star(0, 180), star(1, 360), star(2, 524),
        ]),
        node("Tran_StarEffect", rect((0, -30), (560, 60)), children=[
            node("Tran_StarEffect%d" % i, rect((-180 + 180 * i, 0), (60, 60)), active=False) for i in range(3)]),
    ])
    role = node("Tran_Role", rect((-400, -60), (220, 220)), children=[
        look_box("Img_HeadBg", (0, 0), (220, 220), "battle_frame_10"),
        node("Mask", rect((0, 0), (200, 200)), [{"type": "RectMask2D"}], [
            node("Mask", rect(stretch=True), children=[
                node("Tran_RoleAnim", rect((0, -40), (200, 200)), children=[
                    skeleton_node("Role", "Battle_Role", "deyi_1", size=(180, 180))]),
            ]),
        ]),
        look_box("Img_HeadBg2", (0, -120), (200, 60), "battle_frame_9", [
            node("Txt_LevelId", rect(stretch=True), text(36, CREAM, key="level_id_2", outline="#00a6fe")),
        ]),
    ])
    target = node("Target", rect((50, -40), (480, 200)), children=[
        node("Tran_Target", rect(stretch=True), children=[
            look_box("Img_TopTargetBg", (0, 0), (480, 200), "battle_frame_6"),
            look_box("Image_GuideBg", (0, 0), (490, 210), "imag_guide_kuang3", active=False),
            # Two counters in place; a level with more targets adds counters from the widget template.
            node("Tran_TargetList_Top", rect((0, 0), (460, 180)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}],
                 [target_widget_node(), target_widget_node()]),
        ]),
    ])
    step_panel = node("Tran_Step", rect((400, -40), (200, 200)), children=[
        look_box("Img_TopStepBg", (0, 0), (200, 200), "battle_frame_6"),
        look_box("Image_GuideBg", (0, 0), (210, 210), "imag_guide_kuang3", active=False),
        step,
    ])
    medal = node("MedalActivityFloat", rect((0, -300), (10, 10)), children=[
        node("Tran_MedalActivityFloat", rect((0, 0), (400, 100)), [image("#fff3c4")], [
            node("Txt_MedalActivityTips", rect((40, 0), (300, 80)), text(32, BROWN)),
            box("Img_MedalActivityCanned", (-150, 0), (70, 70), GOLD),
        ], active=False)])
    gold = node("GoldStageActivityFloat", rect((0, -420), (10, 10)), children=[
        node("Tran_GoldStageActivityFloat", rect((0, 1000), (700, 240)), [image("#fff3c4")], [
            node("Txt_GoldStageActivityTitle", rect((0, 70), (640, 70)), text(44, BROWN, key="battle_goldstage_title")),
            node("Txt_GoldStageActivityTips", rect((0, 0), (640, 60)), text(32, BROWN, key="battle_goldstage_tips")),
            node("Tran_GoldStageActivityStage", rect((0, -70), (120, 120))),
        ], active=False)])
    top = node("Tran_Top", rect((0, 0), (1080, 520), anchor=(0.5, 1.0)), children=[
        node("Frame", rect((0, -200), (1080, 400)), children=[look_box("Img_TopBg", (0, 0), (1080, 400), "battle_top_bg")]),
        target, step_panel, score, role, medal, gold,
    ])
    # The node keeps its place at the top edge (the developer panel moves it from there); its
    # panels sit far enough below that edge to be whole on screen.
    for child in top["children"][1:]:
        child["rect"]["anchoredPosition"][1] -= 80
    slot = lambda i: node("Tran_Prop_%d" % i, rect((-360 + 240 * i, 0), (200, 200)),
                          children=[widget_prop_node("Sol_Prop_BattleMain")])
    bottom = node("Bottom", rect((0, 170), (1080, 340), anchor=(0.5, 0.0)), children=[
        look_box("Img_Bottom", (0, 0), (1080, 340), "battle_down_bg"),
        node("Tran_PropDes", rect((0, 290), (900, 170)), [image("#000000b0")], [
            node("Txt_PropName", rect((0, 40), (860, 60)), text(44, GOLD)),
            node("Txt_PropDes", rect((0, -30), (860, 80)), text(34, WHITE)),
        ], active=False),
        node("Tran_Props", rect((-60, -10), (960, 220)), children=[slot(i) for i in range(4)]),
        node("Btn_Pause", rect((460, 0), (130, 130)),
             [{"type": "Image", "color": WHITE, "sprite": "battle_button_zt", "imageType": "Sliced"}, {"type": "Button"}],
             [node("Txt_Pause", rect(stretch=True), text(48, WHITE, literal="II"))]),
    ])
    gift = gift_panel()
    skip = node("Tran_SkipStep", rect(stretch=True), children=[
        button("Btn_SkipStep", (0, -600), (420, 140), GREEN, [node("Txt_Skip", rect(stretch=True), text(48, WHITE, key="battle_skip"))]),
        node("Tran_SkipEffect", rect((0, -600), (10, 10))),
    ], active=False)
    safe = node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}], [
        node("Img_ColorBg", rect(stretch=True), [image(WHITE)], active=False),
        top, bottom, gift, skip,
        node("Tran_ContinousVictory", rect((0, 0), (600, 600)), children=[
            node("Anim_ContinousVictory", rect((0, 0), (500, 300)),
                 [{"type": "SkeletonGraphic", "skeletonData": "Battle_ContinousVictory", "skin": "pieces_1"}],
                 active=False)]),
        node("Tran_Shade_UI", rect(stretch=True), [image("#00000080")], active=False),
    ])
    root = node("Page_Battle", rect(stretch=True), [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("Tran_HideUI", rect(stretch=True), children=[safe]),
        node("Img_Mask", rect(stretch=True), [image("#00000000")], active=False),
        node("Tran_Shade_Board", rect(stretch=True), [image("#00000099")], active=False),
    ])
    return {"format": 1, "root": root}


# ---- The advert gift box: its corner on the in-level screen, the box, the balls its gifts fly on ----

# The easing of the box's jump to its corner and of the two ball flights (time and value 0..1).
GIFT_CURVES = {"curves": [
    {"name": "boxJump", "keys": [{"time": 0, "value": 0, "outTangent": 1.8}, {"time": 1, "value": 1, "inTangent": 0.3}]},
    {"name": "chessJump", "keys": [{"time": 0, "value": 0, "outTangent": 0.6}, {"time": 1, "value": 1, "inTangent": 1.6}]},
    {"name": "itemJump", "keys": [{"time": 0, "value": 0, "outTangent": 1.2}, {"time": 1, "value": 1, "inTangent": 0.8}]},
]}


def gift_panel():
    # The corner stays shown (it draws nothing of its own); the box and its button come with a gift.
    return node("Tran_BattleInGiftAds", rect((420, 300), (160, 160)), children=[
        node("Tran_BattleInGiftBall", rect((0, 0), (120, 120))),
        node("Tran_Anim_BattleInGiftBox", rect((0, 0), (160, 160)),
             [{"type": "SelfAnimationCurve", "data": GIFT_CURVES}], active=False),
        node("Btn_BattleInGiftBox", rect((0, 0), (160, 160)), [image("#00000000"), {"type": "Button"}], active=False),
    ])


def anim_gift_box():
    return {"format": 1, "root": node("Anim_BattleInGiftBox", rect((0, 0), (160, 160)), [
        {"type": "SkeletonGraphic", "skeletonData": "Battle_InGiftBox"}])}


def sol_gift_ball():
    return {"format": 1, "root": node("Sol_BattleInGiftAds_Ball", rect((0, 0), (110, 110)),
                                      [{"type": "Sol_BattleInGiftAds_Ball"}], [
        node("Tran_Effect", rect((0, 0), (110, 110))),
        node("Img_Icon", rect((0, 0), (100, 100)), [image("#ffe06a")]),
    ])}


def gift_box_skeleton():
    # A red box with a gold ribbon and a lid: "in" pops it up, "move" tilts it on the way, "breath"
    # swells it gently, "open" lifts the lid and fires "open" as it comes off.
    def track(name, duration, bone, keys, events=()):
        a = {"name": name, "duration": duration, "bones": {bone: keys}}
        if events:
            a["events"] = [{"name": e, "t": t} for e, t in events]
        return a
    scale = lambda *pts: {"scale": [{"t": t, "x": v, "y": v} for t, v in pts]}
    return {"name": "Battle_InGiftBox",
            "bones": [{"name": "root"}, {"name": "box", "parent": "root"}, {"name": "lid", "parent": "box", "y": 45}],
            "slots": [{"name": "box", "bone": "box", "width": 110, "height": 90, "color": [0.86, 0.22, 0.3, 1]},
                      {"name": "ribbon", "bone": "box", "width": 20, "height": 90, "color": [1.0, 0.84, 0.3, 1]},
                      {"name": "lid", "bone": "lid", "width": 124, "height": 28, "color": [0.7, 0.16, 0.24, 1]}],
            "skins": ["default"], "events": ["open"],
            "animations": [
                track("in", 0.4, "box", scale((0, 0.2), (0.25, 1.15), (0.4, 1.0))),
                track("move", 0.5, "box", {"rotate": [{"t": 0, "angle": 0}, {"t": 0.25, "angle": 12}, {"t": 0.5, "angle": 0}]}),
                track("breath", 1.0, "box", scale((0, 1.0), (0.5, 1.08), (1.0, 1.0))),
                track("open", 0.5, "lid", {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 12, "y": 70}],
                                           "rotate": [{"t": 0, "angle": 0}, {"t": 0.3, "angle": -30}]},
                      events=[("open", 0.3)]),
            ]}


def widget_prop_node(name):
    return node(name, rect((0, 0), (190, 190)),
                [image("#00000000"), {"type": "Button"}, {"type": "Sol_Prop_BattleMain"},
                 {"type": "Animator", "controller": "Sol_Prop_BattleMain_Controller"}], [
        look_box("Img_Frame", (0, 0), (190, 190), "battle_daoju_bg",
                 [look_box("Image_GuideBg", (0, 0), (200, 200), "imag_guide_kuang2", active=False)]),
        node("Tran_Effect_Notice", rect((0, 0), (190, 190)), active=False),
        node("Tran_UpEffect", rect((0, 0), (190, 190)), children=[
            box("Img_Icon", (0, 0), (130, 130), WHITE),  # untinted: the booster icon shows in its own colours
            node("Tran_Count", rect((60, -60), (70, 70)), [image(RED)], [
                node("Txt_Count", rect(stretch=True), text(40, WHITE, literal="0"))]),
        ]),
        node("Tran_Add", rect((60, -60), (70, 70)), [image(GREEN)], [
            node("Txt_Add", rect(stretch=True), text(48, WHITE, literal="+"))], active=False),
        node("Tran_Infinite", rect((0, -70), (170, 50)), [image(BLUE)], [
            node("Txt_InfiniteTime", rect(stretch=True), text(30, WHITE))], active=False),
        node("Tran_Lock", rect(stretch=True), [image("#00000090")], [
            node("Txt_UnlockLevel", rect((0, -50), (170, 50)), text(34, WHITE))], active=False),
        node("Tran_OnlyLevel", rect((0, 80), (150, 44)), [image(GOLD)], [
            node("Nd_Count", rect(stretch=True), children=[
                node("Txt_OnlyLevelCount", rect(stretch=True), text(28, BROWN))])], active=False),
    ])


def sol_prop():
    return {"format": 1, "root": widget_prop_node("Sol_Prop_BattleMain")}


def sol_target():
    return {"format": 1, "root": target_widget_node()}


def target_widget_node():
    root = node("Sol_Target_BattleMain", rect((0, 0), (150, 170)),
                [{"type": "Sol_Target_BattleMain"},
                 {"type": "Animator", "controller": "Sol_Target_BattleMain_Controller"}], [
        box("Img_Icon", (0, 20), (110, 110), "#ffffff"),
        box("Img_Icon_Light", (0, 20), (120, 120), "#ffe8a0", active=False),
        node("Txt_Count", rect((0, -60), (140, 50)), text(40, CREAM, literal="0", outline="#394f95")),
        skeleton_node("Tran_Tick", "Battle_TargetTick", "in", (40, -50), (60, 60), loop=False),
    ])
    root["children"][3]["active"] = False
    return root


def bone_anim(name, duration, angle=0.0, lift=0.0):
    tracks = {"body": {"rotate": [{"t": 0, "angle": 0}, {"t": duration / 2, "angle": angle},
                                  {"t": duration, "angle": 0}],
                       "translate": [{"t": 0, "x": 0, "y": 0}, {"t": duration / 2, "x": 0, "y": lift},
                                     {"t": duration, "x": 0, "y": 0}]}}
    return {"name": name, "duration": duration, "bones": tracks}


def skeleton(name, slots, animations, skins=("default",)):
    return {"name": name, "bones": [{"name": "body"}], "slots": slots, "skins": list(skins), "events": [],
            "animations": animations}


def slot(name, w, h, color, y=0):
    return {"name": name, "bone": "body", "y": y, "width": w, "height": h, "color": color}


def skeletons():
    return {
        # The character in the head frame: idle, cheer and sad.
        "Battle_Role": skeleton("Battle_Role", [slot("body", 110, 130, [0.95, 0.6, 0.3, 1], -20),
                                                slot("face", 90, 90, [1.0, 0.85, 0.7, 1], 60)],
                                [bone_anim("deyi_1", 2.0, 3, 4), bone_anim("huanhu", 0.8, 0, 24),
                                 bone_anim("nanguo", 1.6, -8, -6)]),
        # The target tick.
        "Battle_TargetTick": skeleton("Battle_TargetTick", [slot("tick", 50, 50, [0.3, 0.75, 0.3, 1])],
                                      [bone_anim("in", 0.3, 0, 6)]),
        # The win-streak entrance, one animation per streak, two piece-set skins.
        "Battle_InGiftBox": gift_box_skeleton(),
        "Battle_ContinousVictory": skeleton("Battle_ContinousVictory", [slot("ribbon", 400, 120, [0.9, 0.3, 0.4, 1])],
                                            [bone_anim("in_%d" % n, 1.2, 0, 30) for n in range(4)],
                                            skins=("pieces_1", "pieces_2")),
    }


def controllers():
    c = lambda name, state, length, loop: {"name": name, "default": state,
                                           "states": [{"name": state, "length": length, "loop": loop}]}
    return {
        "Page_Battle_Txt_Step_Controller": c("Page_Battle_Txt_Step_Controller", "Page_Battle_Txt_Step_Anim", 0.6, True),
        "Sol_Target_BattleMain_Controller": c("Sol_Target_BattleMain_Controller", "Ani_TargetScale", 0.25, False),
        "Sol_Prop_BattleMain_Controller": c("Sol_Prop_BattleMain_Controller", "Sol_Prop_BattleMain_Notice", 0.8, True),
    }


def particle(name, seconds, loop=False):
    return {"format": 1, "root": {"name": name, "components": [
        {"type": "ParticleEntity", "isLoop": loop, "maxDuration": seconds, "sortingOrders": [0],
         "particleSystems": [{"ref": "Emitter"}], "renderers": [{"ref": "Emitter"}]}], "children": [
        {"name": "Emitter", "components": [
            {"type": "ParticleSystem", "duration": seconds, "loop": loop, "startLifetime": min(seconds, 0.5)},
            {"type": "ParticleSystemRenderer"}]}]}}


EFFECTS = [("fx_levelstar", 1.0, True), ("fx_guanneiguanggao_in", 0.6, False),
           ("fx_guanneiguanggao_out", 0.6, False), ("fx_stepsplus", 0.8, False), ("fx_ui_continue", 1.0, True),
           ("fx_guanneiguanggao_tuowei", 0.5, False),
           ("fx_pass_reward_WhiteLight", 0.6, False), ("fx_daojushiyongtishi", 1.0, True)]


# ---- The level start screen ----

PURPLE = "#7b4fd0"


def detail_prop_node():
    return node("Sol_Prop_LevelDetail", rect((0, 0), (220, 220)),
                [image("#00000000"), {"type": "Button"}, {"type": "Sol_Prop_LevelDetail"}], [
        node("Img_Frame", rect((0, 0), (220, 220)), [image(WHITE)]),
        node("Img_Icon", rect((0, 10), (150, 150)), [image(WHITE)]),
        node("Tran_Count", rect((70, -70), (70, 70)), [image(RED)], [
            node("Txt_Count", rect(stretch=True), text(40, WHITE, literal="0"))]),
        node("Tran_Selected", rect((70, -70), (70, 70)), [image(GREEN)], [
            node("Txt_Selected", rect(stretch=True), text(44, WHITE, literal="V"))], active=False),
        node("Tran_Add", rect((70, -70), (70, 70)), [image(GREEN)], [
            node("Txt_Add", rect(stretch=True), text(48, WHITE, literal="+"))], active=False),
        node("Tran_Infinite", rect((0, -80), (190, 50)), [image(BLUE)], [
            node("Txt_InfiniteTime", rect(stretch=True), text(30, WHITE))], active=False),
        node("Tran_Lock", rect(stretch=True), [image("#00000090")], [
            node("Txt_UnlockLevel", rect((0, -60), (190, 50)), text(34, WHITE))], active=False),
    ])


def detail_target_node():
    return node("Sol_Target_LevelDetail", rect((0, 0), (160, 180)), [{"type": "Sol_Target_LevelDetail"}], [
        box("Img_Icon", (0, 20), (120, 120), "#ffffff"),
        node("Txt_Count", rect((0, -65), (150, 50)), text(40, "#fff8d5", literal="0", outline="#7c3b4e")),
    ])


def event_row(name, color):
    return node(name, rect((0, 0), (120, 120)), [image(color)], [
        node("Txt_Name", rect((0, -80), (160, 40)), text(28, WHITE))])


def stars():
    out = []
    for i in (1, 2, 3):
        x = -160 + 160 * (i - 1)
        out.append(node("Img_Star_%d" % i, rect((x, 0), (120, 120)),
                        [{"type": "Image", "color": WHITE, "sprite": "common_star_off"}]))
        out.append(node("Img_Star_%d_2" % i, rect((x, 0), (120, 120)), [image(GOLD)], active=False))
    return out


def streak_stage(n, shadow=False):
    name = "Tran_ContinueVictory%d%s" % (n, "_shadow" if shadow else "")
    x = -250 + 250 * (n - 1)
    return node(name, rect((x, 40), (120, 140)), children=[
        box("Img_Basket", (0, -40), (80, 50), "#a0522d" if not shadow else "#00000040"),
        box("Img_Balloon", (0, 30), (70, 80), RED if not shadow else "#00000040"),
        box("Img_Award", (40, 50), (40, 40), GOLD if not shadow else "#00000040"),
    ])


def page_level_detail():
    frame = [
        node("Img_Frame1", rect((0, 0), (960, 1300)), [{"type": "Image", "color": WHITE, "sprite": "frame_com1_bg2", "imageType": "Sliced"}]),
        node("Img_Frame2", rect((0, 560), (960, 180)), [{"type": "Image", "color": WHITE, "sprite": "frame_com1_bg4", "imageType": "Sliced"}]),
        node("Img_Frame3", rect((0, 40), (860, 620)), [{"type": "Image", "color": WHITE, "sprite": "frame_com2_bg1", "imageType": "Sliced"}]),
        node("Img_Frame4", rect((0, -360), (860, 260)), [{"type": "Image", "color": WHITE, "sprite": "frame_com2_bg2", "imageType": "Sliced"}]),
        box("Img_Hard1", (-380, 560), (90, 90), PURPLE, active=False),
        node("Txt_LevelDiff", rect((0, 600), (600, 60)), text(40, "#51d5f1", key="level_hardlevel",
                                                             outline="#6d0fcd"), active=False),
        node("Txt_LevelId", rect((0, 545), (600, 90)), text(64, "#f3e8ab", key="level_id", outline="#2e4dac")),
        node("Tran_Star", rect((0, 380), (520, 140)), children=stars()),
        node("Tran_PropDes", rect((0, 200), (820, 360)), children=[
            node("Img_Frame5", rect(stretch=True), [{"type": "Image", "color": WHITE, "sprite": "frame_com2_bg2", "imageType": "Sliced"}]),
            box("Img_PropIcon", (0, 60), (180, 180), WHITE),
            node("Txt_PropDes", rect((0, -110), (760, 110)), text(36, BROWN)),
        ], active=False),
        node("Tran_Target", rect((0, 140), (820, 260)), children=[
            node("Txt_TargetTitle", rect((0, 100), (400, 50)), text(36, BROWN, key="level_start_targets")),
            node("Tran_TargetList", rect((0, -20), (800, 190)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter"}],
                 [detail_target_node(), detail_target_node()]),
        ]),
        node("Tran_Props", rect((0, -360), (820, 240)), children=[
            node("Tran_Prop_%d" % i, rect((-260 + 260 * i, 0), (220, 220)), children=[detail_prop_node()])
            for i in range(3)]),
        node("Tran_InfinitePropTips", rect((0, -170), (700, 120)), [image("#000000c0")], [
            node("Txt_InfiniteTips", rect(stretch=True), text(32, WHITE, key="level_infinite_tips")),
            box("Img_Direction", (0, -70), (40, 30), "#000000c0"),
        ], active=False),
        node("Tran_LevelTag", rect((330, 470), (180, 80)), children=[
            node("Sol_LevelTag", rect(stretch=True), [image(GOLD)], [
                node("Txt_Tag", rect(stretch=True), text(30, BROWN, literal="x"))])], active=False),
        node("Btn_StartGame", rect((0, -562), (560, 140)), [image(GREEN), {"type": "Button"}], [
            node("Txt_StartGame", rect(stretch=True), text(60, WHITE, key="level_play", outline="#2e7d32"))]),
        node("Btn_Close", rect((440, 600), (110, 110)),
             [{"type": "Image", "color": WHITE, "sprite": "common_button_close"}, {"type": "Button"}]),
    ]
    retry = node("Tran_Retry", rect((0, -700), (900, 360)), children=[
        skeleton_node("Tran_Girl", "LevelDetail_Girl", "nanguo", (-250, 0), (300, 340)),
        node("Tran_Bubble", rect((60, 80), (200, 160)), [
            {"type": "SkeletonGraphic", "skeletonData": "LevelDetail_Bubble", "animationName": "qipao_in",
             "loop": False}], active=False),
        node("Tran_Heart", rect((250, 0), (160, 160)), [
            {"type": "SkeletonGraphic", "skeletonData": "LevelDetail_Heart", "animationName": "xinsui",
             "loop": False}], active=False),
    ], active=False)
    streak = node("Tran_ContinueVictoryTips", rect((0, -700), (900, 360)),
                  [{"type": "Animator", "controller": "Tran_ContinueVictoryTips_Controller"}], [
        node("Img_ContinueVictoryBg", rect((0, -120), (900, 90)), [{"type": "Image", "color": WHITE, "sprite": "balloon_bottom_bar_b", "imageType": "Sliced"}]),
        node("Txt_ContinueVictoryTips", rect((0, 150), (860, 60)), text(34, "#f3e8ac", key="level_streak_tips",
                                                                        outline="#2e4dac")),
        node("Progress", rect((0, -120), (368, 40)), [image("#00000060")], [
            node("Mask", rect((-184, 0), (368, 40), anchor=(0.5, 0.5)), [{"type": "RectMask2D"}], [
                node("Img_Progress", rect((0, 0), (0, 36), anchor=(0.0, 0.5)), [image(GOLD)])])]),
        node("Txt_Progress", rect((0, -120), (200, 50)), text(36, "#f3e8ac", literal="0/3", outline="#2e4dac")),
    ] + [streak_stage(n) for n in (1, 2, 3)] + [streak_stage(n, True) for n in (1, 2, 3)], active=False)
    race = node("Tran_SpeedRaceTips", rect((0, -700), (1080, 360)), children=[
        node("Tran_NoRoom", rect(stretch=True), children=[
            node("Tran_Moto", rect((-200, 0), (300, 200)), children=[
                node("Moto", rect(stretch=True), [{"type": "SkeletonGraphic", "skeletonData": "LevelDetail_Moto",
                                                   "skin": "hong", "animationName": "breath", "loop": True}])]),
            button("Btn_JoinSpeedRaceRoom", (250, 0), (300, 120), BLUE, [
                node("Txt_Join", rect(stretch=True), text(40, WHITE, key="level_event_join"))]),
            node("Tran_Loading", rect((250, 0), (100, 100)), children=[box("Sol_Loading", (0, 0), (80, 80), GREY)],
                 active=False),
        ], active=False),
        node("Tran_ClaimRoom", rect(stretch=True), children=[
            node("Tran_ClaimBox", rect((-200, 0), (240, 240)), children=[
                node("Box", rect(stretch=True), [{"type": "SkeletonGraphic", "skeletonData": "LevelDetail_Box",
                                                  "animationName": "close_breath", "loop": True}])]),
            node("Txt_ClaimRank", rect((150, 60), (500, 60)), text(38, WHITE, key="motorcycle race_007")),
            button("Btn_SpeedRaceClaim", (150, -60), (300, 110), GREEN, [
                node("Txt_Claim", rect(stretch=True), text(40, WHITE, key="level_event_claim"))]),
        ], active=False),
        node("Tran_HaveRoom", rect((0, 0), (1080, 200))),
    ], active=False)
    pk = node("Tran_AnHourPKTips", rect((0, -700), (900, 360)), children=[
        node("Tran_AnHourPKNoRoom", rect(stretch=True), children=[
            button("Btn_JoinAnHourPKRoom", (0, -40), (320, 120), BLUE, [
                node("Txt_Join", rect(stretch=True), text(40, WHITE, key="level_event_join"))]),
            node("Tran_AnHourPKLoading", rect((0, -40), (100, 100)), children=[
                box("Sol_Loading", (0, 0), (80, 80), GREY)], active=False),
        ], active=False),
        node("Tran_AnHourPKClaimRoom", rect(stretch=True), children=[
            node("Tran_AnHourPKClaimBox", rect((-200, -20), (240, 240)), children=[
                node("Box", rect(stretch=True), [{"type": "SkeletonGraphic", "skeletonData": "LevelDetail_Box",
                                                  "animationName": "close_breath", "loop": True}])]),
            node("Txt_AnHourPKClaim", rect((150, 40), (460, 60)), text(38, WHITE, key="level_event_claim")),
            button("Btn_AnHourPKClaim", (150, -70), (300, 110), GREEN, [
                node("Txt_Claim", rect(stretch=True), text(40, WHITE, key="level_event_claim"))]),
        ], active=False),
        node("Tran_AnHourPKLeftTime", rect((0, 140), (600, 70)), children=[
            node("Tran_AnHourPKClock", rect((-200, 0), (70, 70)), children=[box("Sol_Clock_Yellow", (0, 0), (64, 64), GOLD)]),
            node("Txt_AnHourPKLeftTime", rect((60, 0), (400, 60)), text(38, WHITE, literal="00:00")),
        ]),
        node("Tran_AnHourPKHaveRoom", rect((0, -40), (860, 200)),
             [{"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}]),
    ], active=False)
    safe = node("SafePanel", rect(stretch=True), [{"type": "SafeAreaPanel"}], [
        node("Tran_Ani", rect((0, 200), (960, 1300)), children=frame),
        retry, streak, race, pk,
    ])
    root = node("Page_LevelDetail", rect(stretch=True), [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
        node("Btn_Mask", rect(stretch=True), [image("#00000000"), {"type": "Button"}]),
        safe,
    ])
    return {"format": 1, "root": root}


def detail_skeletons():
    return {
        "LevelDetail_Girl": skeleton("LevelDetail_Girl", [slot("body", 160, 220, [0.95, 0.55, 0.65, 1], -30),
                                                          slot("face", 120, 120, [1.0, 0.85, 0.75, 1], 110)],
                                     [bone_anim("nanguo", 1.6, -6, -8)]),
        "LevelDetail_Bubble": skeleton("LevelDetail_Bubble", [slot("bubble", 160, 120, [0.85, 0.93, 1.0, 1])],
                                       [bone_anim("qipao_in", 0.4, 0, 20), bone_anim("qipao_breath", 1.2, 0, 6)]),
        "LevelDetail_Heart": skeleton("LevelDetail_Heart", [slot("heart", 110, 100, [0.9, 0.2, 0.3, 1])],
                                      [bone_anim("xinsui", 0.6, 12, 0), bone_anim("breath", 1.0, 0, 4)]),
        "LevelDetail_Moto": skeleton("LevelDetail_Moto", [slot("bike", 220, 120, [0.85, 0.2, 0.2, 1])],
                                     [bone_anim("breath", 0.8, 2, 4)], skins=("default", "hong")),
        "LevelDetail_Box": skeleton("LevelDetail_Box", [slot("box", 180, 160, [0.95, 0.75, 0.2, 1])],
                                    [bone_anim("close_breath", 1.0, 0, 6)],
                                    skins=("default", "box_first", "box_second", "box_third")),
    }


def detail_controllers():
    states = []
    for n in (1, 2, 3):
        states.append({"name": "Tran_ContinueVictory%d_breath_Anim" % n, "length": 1.0, "loop": True})
        states.append({"name": "Tran_ContinueVictory%d_0_Anim" % n, "length": 0.6, "loop": False})
    return {"Tran_ContinueVictoryTips_Controller": {"name": "Tran_ContinueVictoryTips_Controller",
                                                    "default": states[0]["name"], "states": states}}


DETAIL_SPRITES = {
    "frame_gq_bg1": (255, 244, 214), "frame_gq_bg2": (120, 220, 120), "levels_frame_unlock": (150, 150, 150),
}  # the booster icons, locked ones too, are make_icons.py's

DETAIL_LANGUAGE_ROWS = [  # StringID, zhcn, en
    ("level_play", "开始", "Play"),
    ("level_retry", "重试", "Retry"),
    ("level_id", "关卡 {0}", "Level {0}"),
    ("level_hardlevel", "困难关卡", "Hard level"),
    ("level_superhardlevel", "超难关卡", "Super hard level"),
    ("level_infinite_tips", "无限道具生效中，开局自动使用", "Unlimited booster on: used at every start"),
    ("level_data_missing", "关卡数据缺失，暂时无法开始", "This level cannot be loaded right now"),
    ("level_streak_tips", "连胜三关赢取奖励", "Win three in a row for a reward"),
    ("level_event_join", "加入", "Join"),
    ("level_event_claim", "领取", "Claim"),
    ("key_finished", "已结束", "Finished"),
    ("motorcycle race_007", "第一名", "1st place"),
    ("motorcycle race_008", "第二名", "2nd place"),
    ("motorcycle race_009", "第三名", "3rd place"),
    ("magicshow_010", "加入奖励", "Joining reward"),
]


def add_detail_language_rows(rows=None):
    # Appends the rows the table lacks, one per line as the table is written; present rows stay.
    path = os.path.join(ASSETS, "tables", "ConfigLanguage_TableData.json")
    lines = open(path, encoding="utf-8").read().split("\n")
    have = {json.loads(line.rstrip(","))["StringID"] for line in lines if line.startswith("  {")}
    new = []
    for sid, zh, en in (DETAIL_LANGUAGE_ROWS if rows is None else rows):
        if sid in have:
            continue
        row = {lang: "" for lang in LANGUAGES}
        row["zhcn"], row["en"] = zh, en
        new.append("  " + json.dumps({"StringID": sid, **row}, ensure_ascii=False))
    if not new:
        return
    last = max(i for i, line in enumerate(lines) if line.startswith("  {"))
    lines[last] = lines[last].rstrip(",") + ","
    lines[last + 1:last + 1] = [row + "," for row in new[:-1]] + [new[-1]]
    write_bytes(path, "\n".join(lines))


# ---- The in-level screen's looks: Normal in the game's blue, Difficult in violet, SuperHard (and
# EndlessMode) in crimson, each fitting the text colours the page gives that look ----

BATTLE_LOOKS = {  # prefix of the look's sprite names, then its colours
    "normal": {"top": ("#a9cdff", "#6fa8ff", "#3f78d8"), "panel": ("#fafcff", "#dfe8fb", "#5b8fe0"),
               "deep": ("#4f8ae6", "#2459b8", "#173f8c"), "track": ("#c3d0ee", "#dbe3f6", "#7f99cf"),
               "guide": "#ffe060", "prop": ("#fffaf0", "#ffecc4", "#e0a040"),
               "lit": ("#fff3a0", "#ffc21a", "#b97a00"), "unlit": ("#e4e8f2", "#a9b4cc", "#7f8aa3")},
    "hard": {"top": ("#d8c2fa", "#a57ee8", "#7446c8"), "panel": ("#fcf9ff", "#ebe0fb", "#9b6fe0"),
             "deep": ("#9a5ee8", "#6a2fc0", "#4a1790"), "track": ("#d6c6f0", "#e7dcf8", "#9f84cf"),
             "guide": "#e6a8ff", "prop": ("#fbf6ff", "#eadcff", "#9b6fe0"),
             "lit": ("#fff0b0", "#ffb84a", "#8a3fc9"), "unlit": ("#ebe2f7", "#b9a6d8", "#8b74b3")},
    "superhard": {"top": ("#fbc6d6", "#e77a9e", "#b83a68"), "panel": ("#fffafc", "#fbe1ea", "#d0557f"),
                  "deep": ("#d94d7a", "#a01850", "#6e0a34"), "track": ("#f0c6d4", "#f8dde6", "#c7809a"),
                  "guide": "#ff9ab8", "prop": ("#fff7f9", "#ffdde8", "#d0557f"),
                  "lit": ("#ffe4a0", "#ff8a4a", "#a0103a"), "unlit": ("#f5e4ea", "#cfa8b6", "#a37585")},
}


def battle_look_names(look):
    # The sprite names of one look, as the page and its booster buttons ask for them.
    pre = {"normal": "", "hard": "hardlevels_", "superhard": "superhard_"}[look]
    guide = {"normal": "", "hard": "_hard", "superhard": "_superhard"}[look]
    moves = {"normal": "battle_button_moves", "hard": "battle_button_hardlevel_moves",
             "superhard": "battle_button_shardlevel_moves"}[look]
    return {"top_bg": pre + "battle_top_bg", "frame_6": pre + "battle_frame_6", "moves": moves,
            "bar": pre + "battle_jindutiao1", "frame_10": pre + "battle_frame_10", "frame_9": pre + "battle_frame_9",
            "down_bg": pre + "battle_down_bg", "pause": pre + "battle_button_zt", "guide3": "imag_guide_kuang3" + guide,
            "guide2": "imag_guide_kuang2" + guide, "prop": pre + "battle_daoju_bg", "lit": pre + "battle_star_1",
            "unlit": pre + "battle_star_2"}


def write_battle_looks():
    for look, c in BATTLE_LOOKS.items():
        n = battle_look_names(look)
        write_look_sprite(n["top_bg"], panel(128, 128, 44, *c["top"], edge_width=6))
        write_look_sprite(n["down_bg"], panel(128, 128, 44, c["top"][1], c["top"][0], c["top"][2], edge_width=6))
        write_look_sprite(n["frame_6"], panel(96, 96, 30, *c["panel"], edge_width=5))
        write_look_sprite(n["frame_10"], panel(96, 96, 34, *c["panel"], edge_width=7))
        write_look_sprite(n["frame_9"], panel(64, 56, 24, *c["deep"], edge_width=4))
        write_look_sprite(n["moves"], panel(64, 40, 18, *c["deep"], edge_width=3))
        write_look_sprite(n["pause"], panel(96, 96, 30, *c["deep"], edge_width=5))
        write_look_sprite(n["bar"], panel(40, 36, 16, *c["track"], edge_width=3))
        write_look_sprite(n["guide3"], panel(96, 96, 34, c["guide"], c["guide"], c["guide"], edge_width=8, fill_alpha=0))
        write_look_sprite(n["guide2"], panel(96, 96, 34, c["guide"], c["guide"], c["guide"], edge_width=8, fill_alpha=0))
        write_look_sprite(n["prop"], panel(96, 96, 30, *c["prop"], edge_width=6))
        write_look_sprite(n["lit"], star(64, *c["lit"]))
        write_look_sprite(n["unlit"], star(64, *c["unlit"]))
    # A booster not yet unlocked: the same frame in grey, whatever the look.
    write_look_sprite("battle_daoju_bg_unlock", panel(96, 96, 30, "#eeeeee", "#c8c8c8", "#8f8f8f", edge_width=6))


def write_level_detail():
    write("ui/templates/Page_LevelDetail.tmpl.json", page_level_detail())
    write("ui/templates/Sol_Prop_LevelDetail.tmpl.json", {"format": 1, "root": detail_prop_node()})
    write("ui/templates/Sol_Target_LevelDetail.tmpl.json", {"format": 1, "root": detail_target_node()})
    write("ui/templates/Sol_AnHourPKLevelDetail.tmpl.json",
          {"format": 1, "root": event_row("Sol_AnHourPKLevelDetail", BLUE)})
    write("ui/templates/Sol_SpeedRaceLevelDetail.tmpl.json",
          {"format": 1, "root": event_row("Sol_SpeedRaceLevelDetail", RED)})
    for name, data in detail_skeletons().items():
        write("anim/%s.skel.json" % name, data)
    for name, data in detail_controllers().items():
        write("anim/%s.json" % name, data)
    for name, rgb in DETAIL_SPRITES.items():
        write_bytes(os.path.join(ASSETS, "ui", "sprites", name + ".png"), png(16, 16, rgb))
    # The start screen's unlit stars and win-streak bar in the three looks.
    for name, colours in (("common_star_off", ("#f4efe4", "#cfc3a8", "#9c8c6c")),
                          ("hardlevels_hard_star_off", ("#efe6fb", "#bba6de", "#8b6fc0")),
                          ("superhard_levels_star_off", ("#fbe8ee", "#d9a9ba", "#a8687f"))):
        write_look_sprite(name, star(96, *colours))
    for name, colours in (("balloon_bottom_bar_b", ("#6f9ae8", "#3c64c8", "#2e4dac")),
                          ("balloon_bottom_bar_p", ("#a47ce6", "#7e46d2", "#6d0fcd")),
                          ("balloon_bottom_bar_r", ("#d9608c", "#a8204e", "#730033"))):
        write_look_sprite(name, panel(64, 64, 26, *colours, edge_width=4))
    add_detail_language_rows()


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("ui/templates/Page_Battle.tmpl.json", page_battle())
    write("ui/templates/Sol_Prop_BattleMain.tmpl.json", sol_prop())
    write("ui/templates/Sol_Target_BattleMain.tmpl.json", sol_target())
    write("ui/templates/Sol_BattleInGiftAds_Ball.tmpl.json", sol_gift_ball())
    write("ui/templates/Anim_BattleInGiftBox.tmpl.json", anim_gift_box())
    for name, data in skeletons().items():
        write("anim/%s.skel.json" % name, data)
    for name, data in controllers().items():
        write("anim/%s.json" % name, data)
    for name, seconds, loop in EFFECTS:
        write("battle/particles/%s.tmpl.json" % name, particle(name, seconds, loop))
    write_battle_looks()
    write_level_detail()


if __name__ == "__main__":
    main()

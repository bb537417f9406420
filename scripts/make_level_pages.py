#!/usr/bin/env python3
"""Writes the in-level screen's templates under assets/ui/templates/ (Page_Battle and its booster and
target widgets), the skeletons and animator controllers they play under assets/anim/, and the
particle effects the page loads under assets/battle/particles/. Plain authored shapes and colours;
the same bytes on every run."""

import json
import os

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


def button(name, pos, size, color, children=None, extra=None):
    return node(name, rect(pos, size), [image(color), {"type": "Button"}] + (extra or []), children)


def skeleton_node(name, data, animation, pos=(0, 0), size=(200, 200), loop=True):
    return node(name, rect(pos, size), [{"type": "SkeletonGraphic", "skeletonData": data,
                                         "animationName": animation, "loop": loop}])


def page_battle():
    step = node("Txt_Step", rect((0, -20), (200, 90)), text(72, DARK, literal="0") +
                [{"type": "Animator", "controller": "Page_Battle_Txt_Step_Controller"}], [
        box("Img_StepFlag", (0, 70), (150, 40), BLUE),
        node("Txt_Step_Light", rect(stretch=True), text(72, WHITE, literal="0"), active=False),
    ])
    # The page places the stars and sizes the mask from the bar's left end.
    def from_left(r, x):
        r.update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [x, 0]})
        return r
    star = lambda i, x: node("Img_Star%d" % i, from_left(rect((0, 0), (60, 60)), x), [image(GREY)])
    score = node("TopScore", rect((0, -170), (620, 120)), children=[
        node("Score", rect((0, 30), (600, 60)), children=[
            node("Txt_ScorePre", rect((-120, 0), (240, 60)), text(40, DARK, key="battle_score")),
            node("Txt_Score", rect((120, 0), (240, 60)), text(44, DARK, literal="0", outline="#409ee7")),
        ]),
        box("Img_ScoreProgressBg", (0, -30), (560, 36), "#cfd8f0", [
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
        box("Img_HeadBg", (0, 0), (220, 220), "#9fc6ff"),
        node("Mask", rect((0, 0), (200, 200)), [{"type": "RectMask2D"}], [
            node("Mask", rect(stretch=True), children=[
                node("Tran_RoleAnim", rect((0, -40), (200, 200)), children=[
                    skeleton_node("Role", "Battle_Role", "deyi_1", size=(180, 180))]),
            ]),
        ]),
        box("Img_HeadBg2", (0, -120), (200, 60), "#2f6fd0", [
            node("Txt_LevelId", rect(stretch=True), text(36, CREAM, key="level_id_2", outline="#00a6fe")),
        ]),
    ])
    target = node("Target", rect((60, -40), (520, 200)), children=[
        node("Tran_Target", rect(stretch=True), children=[
            box("Img_TopTargetBg", (0, 0), (520, 200), "#e8eefc"),
            box("Image_GuideBg", (0, 0), (530, 210), "#00000000"),
            # Two counters in place; a level with more targets adds counters from the widget template.
            node("Tran_TargetList_Top", rect((0, 0), (500, 180)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}],
                 [target_widget_node(), target_widget_node()]),
        ]),
    ])
    step_panel = node("Tran_Step", rect((400, -40), (200, 200)), children=[
        box("Img_TopStepBg", (0, 0), (200, 200), "#e8eefc"),
        box("Image_GuideBg", (0, 0), (210, 210), "#00000000"),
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
        node("Frame", rect((0, -200), (1080, 400)), children=[box("Img_TopBg", (0, 0), (1080, 400), "#6fa8ff")]),
        target, step_panel, score, role, medal, gold,
    ])
    # The node keeps its place at the top edge (the developer panel moves it from there); its
    # panels sit far enough below that edge to be whole on screen.
    for child in top["children"][1:]:
        child["rect"]["anchoredPosition"][1] -= 80
    slot = lambda i: node("Tran_Prop_%d" % i, rect((-360 + 240 * i, 0), (200, 200)),
                          children=[widget_prop_node("Sol_Prop_BattleMain")])
    bottom = node("Bottom", rect((0, 170), (1080, 340), anchor=(0.5, 0.0)), children=[
        box("Img_Bottom", (0, 0), (1080, 340), "#6fa8ff"),
        node("Tran_PropDes", rect((0, 290), (900, 170)), [image("#000000b0")], [
            node("Txt_PropName", rect((0, 40), (860, 60)), text(44, GOLD)),
            node("Txt_PropDes", rect((0, -30), (860, 80)), text(34, WHITE)),
        ], active=False),
        node("Tran_Props", rect((-60, -10), (960, 220)), children=[slot(i) for i in range(4)]),
        button("Btn_Pause", (460, 0), (130, 130), "#2f6fd0", [node("Txt_Pause", rect(stretch=True), text(48, WHITE, literal="II"))]),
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
        box("Img_Frame", (0, 0), (190, 190), "#fff7e0", [box("Image_GuideBg", (0, 0), (200, 200), "#ffe06080", active=False)]),
        node("Tran_Effect_Notice", rect((0, 0), (190, 190)), active=False),
        node("Tran_UpEffect", rect((0, 0), (190, 190)), children=[
            box("Img_Icon", (0, 0), (130, 130), "#e07a30"),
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
        box("Img_Icon", (0, 20), (110, 110), "#e07a30"),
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


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the battle pass page, its row and award widget under assets/ui/templates/, the small skeletons
of its locks and lights under assets/anim/, the safe box's glow effect, the plain sprites of the rows
under assets/ui/sprites/ and the texts the pages name. Plain authored shapes and colours; the same
bytes on every run."""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)
import make_reward_widgets as rw  # noqa: E402  (the award widgets' standard views)

node, rect, image, text = mb.node, mb.rect, mb.image, mb.text
WHITE, CLEAR = mb.WHITE, mb.CLEAR
ROW_W = 1080
INK = "#4a2a0a"


def label(name, pos, size, font, color="#ffffff", literal="", key=None, outline=None, active=True):
    comps = text(font, color, key=key, literal=None if key else literal, outline=outline)
    return node(name, rect(pos, size), comps, active=active)


def clips(*named):
    return {"type": "Animation", "playAutomatically": False,
            "clips": [{"name": n, "length": length, "loop": False} for n, length in named]}


def stretch(name, components=None, children=None, active=True):
    return node(name, rect(stretch=True), components, children, active=active)


def slider(name, path, size, colour, fill, direction="LeftToRight"):
    fill_node = node("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, [image(fill)])
    return node(name, rect((0, 0), size), [
        dict(image(colour), raycastTarget=False),
        {"type": "Slider", "value": 0, "interactable": False, "direction": direction,
         "fillRect": {"ref": path + "/" + name + "/Fill"}}], [fill_node])


def button(name, pos, size, sprite, children=None, active=True):
    return node(name, rect(pos, size), [mb.look_image(sprite), {"type": "Button"}], children, active=active)


def shipped(name, pos=(0, 0)):
    with open(os.path.join(mb.ASSETS, "ui", "templates", name + ".tmpl.json"), encoding="utf-8") as f:
        tree = copy.deepcopy(json.load(f)["root"])
    tree["rect"] = dict(tree.get("rect", {}), anchoredPosition=list(pos))
    return tree


# ---- The award widget ----

def award_widget():
    clock = lambda name: node(name, rect((70, 0), (44, 44)), children=[rw.clock_tree()])  # noqa: E731
    views = rw.standard_views(icon=84, energy_extra=(), infinite_extra=())
    for view in views:
        if view["name"] == "Tran_Infinite":
            view["children"][1]["children"] = [clock("Tran_ClockInfinite")]
        if view["name"] == "Tran_InifiniteEnergy":
            view["children"][1]["children"] = [clock("Tran_ClockInifiniteEnergy")]
    inner = [node("Tran_Effect", rect((0, 10), (10, 10)))] + views + [
        node("Tran_Gold", rect((0, 0), (180, 180)), children=[
            node("Img_Gold", rect((0, 10), (100, 100)), [image(WHITE, "icon_gold")]),
            label("Txt_Count_Gold", (0, -58), (170, 50), 40, literal="0", outline=INK)], active=False),
        node("Tran_BoxSpine", rect((0, 0), (180, 180)), active=False),
        node("Tran_PassAward", rect((0, 0), (180, 180)), active=False)]
    return mb.widget("Sol_Award_BattlePass", (200, 220), [
        node("Tran_Ani", rect((0, 0), (200, 220)), children=[
            node("Btn_Click", rect((0, 0), (200, 220)), [image(CLEAR), {"type": "Button"}], inner)]),
        node("Tran_Up", rect((0, 100), (10, 10))),
        node("Tran_Down", rect((0, -100), (10, 10)))])


def placed_award():
    tree = copy.deepcopy(award_widget()["root"])
    tree["rect"] = dict(tree["rect"], anchoredPosition=[0, 0])
    return tree


# ---- The row ----

ROW = "Tran_Pos"


def claim_button(holder, name, path):
    return node(holder, rect((0, -115), (220, 90)), [clips(("Tran_FreeClaimBtnAni_in", 0.3),
                                                          ("Tran_FreeClaimBtnAni_out", 0.3))], [
        button(name, (0, 0), (220, 90), "bp_claim", [
            label("Txt_Claim", (0, 0), (210, 80), 40, key="common_tapclaim", outline="#23701a")])])


def check(name):
    return node(name, rect((60, 60), (90, 90)), [image(WHITE, "bp_check"), clips(("Sol_BattlePassItem_in", 0.3))],
                [label("Txt_Tick", (0, 0), (90, 90), 64, literal="✓", outline="#23701a")], active=False)


def level_row_parts():
    item = ROW + "/Tran_AwardItem"
    free = node("Tran_Free", rect((-300, 0), (320, 330)), children=[
        node("Btn_FreeClick", rect((0, 0), (300, 300)), [mb.look_image("bp_free_card"), {"type": "Button"}], [
            node("Tran_FreeAward", rect((0, 20), (200, 220)), children=[placed_award()]),
            claim_button("Tran_FreeClaimBtnAni", "Btn_FreeClaim", item),
            check("Tran_FreeCheck")])])
    paid = node("Tran_BattlePass", rect((300, 0), (320, 330)), children=[
        node("Btn_BattlePassClick", rect((0, 0), (300, 300)), [mb.look_image("bp_pass_card"), {"type": "Button"}], [
            node("Tran_BattlePassBuyAward", rect((0, 20), (200, 200)), children=[
                node("Head", rect((0, 0), (150, 150)), children=[
                    node("Img_Head", rect((0, 0), (130, 130)), [image(WHITE, "head_1")], [
                        node("Img_HeadFrame", rect((0, 0), (150, 150)), [image("#ffd24a", "award_head_frame")])])]),
                label("Txt_Offer", (0, -95), (260, 50), 34, key="puppypass_unlock", outline=INK)], active=False),
            node("Tran_BattlePassAward", rect((0, 20), (200, 220)), children=[placed_award()]),
            check("Tran_BattlePassCheck"),
            # The shared padlock (the endless treasure's too) is drawn 200 wide: shrunk to the row's slot.
            dict(node("Tran_BattlePassLock", rect((105, 105), (80, 80))), transform={"scale": [0.4, 0.4, 1]}),
            node("Tran_BattlePassFx", rect((0, 0), (300, 300))),
            claim_button("Tran_BattlePassClaimBtnAni", "Btn_BattlePassClaim", item)])])
    level_path = item + "/Level/ProgressSlider/Slider/bg"
    level = node("Level", rect((0, 0), (120, 362)), children=[
        node("ProgressSlider", rect((0, 0), (120, 362)), children=[
            # The track above the level's badge is plain; the bar fills the stretch below it.
            node("Img_TrackTop", rect((0, 118), (26, 126)), [dict(image("#6b4a8a"), raycastTarget=False)]),
            node("Slider", rect((0, -118), (36, 126)), children=[
                node("bg", rect((0, 0), (36, 126)), children=[
                    slider("Sld_Progress", level_path, (26, 126), "#6b4a8a", "#7bd04a", "TopToBottom")])]),
            node("Img_LevelBg", rect((0, 0), (110, 110)), [image(WHITE, "cp_jindu1")], [
                label("Txt_Level", (0, 0), (100, 90), 52, literal="1", outline="#0d5377"),
                node("Img_LevelFirst", rect((0, 0), (80, 80)), [image(WHITE, "bp_star")], active=False)])])])
    select = node("Tran_AwardSelect", rect((0, 0), (1040, 350)), [dict(mb.look_image("bp_select"), raycastTarget=False),
                                                                    clips(("Tran_AwardSelect_in_Ani", 0.3),
                                                                          ("Tran_AwardSelect_out_Ani", 0.3))],
                  active=False)
    line = node("Tran_AwardLine", rect((0, 0), (16, 362)), [
        dict(image("#ffe066"), raycastTarget=False),
        clips(*[("Tran_FinalLine_%s_%s_Ani" % (a, b), 0.4) for a in ("shang", "xia") for b in ("l", "r")])],
        active=False)
    # The level layout shows at rest; each load picks the row's own layout.
    return stretch("Tran_AwardItem", children=[select, line, free, node("Tran_Effect", rect((0, 0), (10, 10))),
                                               level, paid])


def first_row_parts():
    return stretch("Tran_First", children=[
        node("Left", rect((-300, 0), (320, 180)), [mb.look_image("bp_free_head")], [
            label("Txt_Free", (0, 0), (300, 100), 52, key="puppypass_free", outline=INK)]),
        node("Right", rect((300, 0), (320, 180)), [mb.look_image("bp_pass_head")], [
            label("Txt_Pass", (0, 40), (300, 80), 48, key="puppypass_pass", outline=INK),
            button("Btn_Buy", (0, -45), (240, 80), "bp_claim", [
                label("Txt_Buy", (0, 0), (230, 70), 36, key="puppypass_unlock", outline="#23701a")])])], active=False)


def final_row_parts():
    base = ROW + "/Tran_Final/bg/Tran_FinalSlider/Slider/Image_Bg_Gray"
    return stretch("Tran_Final", children=[
        node("Btn_FinalClick", rect((0, 0), (1000, 540)), [image(CLEAR), {"type": "Button"}]),
        node("Tran_FinalLine", rect((0, 200), (16, 200)), [
            dict(image("#ffe066"), raycastTarget=False),
            clips(*[("Tran_FinalLine_%s_%s_Ani" % (a, b), 0.4) for a in ("shang", "xia") for b in ("l", "r")])],
             active=False),
        node("bg", rect((0, -20), (980, 500)), [mb.look_image("bp_final_bg")], [
            node("Tran_FinalAwardPos", rect((0, 0), (600, 300)), children=[
                node("Tran_FinalAward_Light", rect((0, 0), (10, 10))),
                dict(node("Tran_FinalAward", rect((0, 75), (300, 300))), transform={"scale": [0.6, 0.6, 1]}),
                label("Txt_FinalTxt", (0, -120), (880, 70), 36, key="puppypass_010", outline=INK)]),
            dict(node("Tran_FinalLock", rect((200, 60), (90, 90))), transform={"scale": [0.45, 0.45, 1]}),
            node("Tran_FinalSlider", rect((0, -185), (700, 70)), children=[
                node("Slider", rect((0, 0), (700, 50)), children=[
                    node("Image_Bg_Gray", rect((0, 0), (700, 50)), [image("#5a4a6a")], [
                        slider("Sld_FinalProgress", base, (690, 40), "#3a2a4a", "#f2c230")])]),
                label("Txt_FinalProgress", (0, 0), (690, 50), 36, literal="0/0", outline=INK)], active=False)])],
        active=False)


def item_row():
    return mb.widget("Sol_BattlePassItem", (ROW_W, 362), [
        stretch(ROW, children=[level_row_parts(), first_row_parts(), final_row_parts()])])


# ---- The page ----

def page():
    ani = "SafePanel/Tran_Ani"
    bar_path = ani + "/ProgressSlider/Btn_Slider/Tran_SliderAni/Image_Bg_Gray"
    top = node("Tran_Top", dict(rect((0, 0), (ROW_W, 560), anchor=(0.5, 1)), pivot=[0.5, 1]), None, [
        node("Mask", rect((0, 0), (ROW_W, 560)), [image(CLEAR), {"type": "RectMask2D"}], [
            node("TopBg", rect((0, 0), (ROW_W, 560)), [mb.look_image("bp_top_bg")], [
                node("bg", rect((-330, 40), (300, 300)), children=[node("Tran_SpineSearchlight", rect((0, 0), (10, 10)))]),
                node("box_3", rect((360, -40), (260, 260)), children=[
                    node("Img_Box", rect((0, 0), (220, 200)), [image(WHITE, "bp_safebox")]),
                    node("Tran_SpineBoxLight", rect((0, 0), (10, 10)))]),
                label("Txt_Title", (0, 130), (700, 110), 76, key="puppypass_title", outline="#3a1a5a")])]),
        button("Btn_Close", (470, 190), (110, 110), "bp_close", [label("Txt_X", (0, 0), (100, 100), 64, literal="×")]),
        button("Btn_Info", (-470, 190), (100, 100), "bp_info", [label("Txt_Q", (0, 0), (90, 90), 60, literal="?")]),
        button("Btn_Activate", (0, -190), (420, 120), "bp_buy", [
            label("Txt_Activate", (0, 0), (400, 110), 52, key="puppypass_unlock", outline="#6a3a08")]),
        button("Btn_Activated", (0, -190), (420, 120), "bp_owned", [
            label("Txt_Activated", (0, 0), (400, 110), 52, key="puppypass_unlocked", outline="#23504a")], active=False)])
    progress = node("ProgressSlider", dict(rect((0, -710), (ROW_W, 130), anchor=(0.5, 1))), children=[
        node("Btn_Slider", rect((0, 0), (960, 120)), [image(CLEAR), {"type": "Button"}], [
            node("Tran_SliderAni", rect((0, 0), (960, 120)), children=[
                node("Image_Bg_Gray", rect((40, 0), (760, 56)), [image("#3a2a5a")], [
                    slider("Sld_Progress", bar_path, (750, 46), "#251a3a", "#7bd04a")]),
                node("Tran_SliderFx", rect((40, 0), (10, 10))),
                node("Tran_Award", rect((-400, 0), (130, 130)), children=[
                    node("Img_AwardGold", rect((0, 0), (120, 120)), [image(WHITE, "icon_gold")], [
                        label("Txt_AwardGold", (0, -45), (140, 50), 38, literal="0", outline=INK)], active=False),
                    node("Img_AwardLevel", rect((0, 0), (120, 120)), [image(WHITE, "cp_jindu2")], [
                        label("Txt_AwardLevel", (0, 0), (110, 90), 56, literal="0", outline="#23504a")])]),
                label("Txt_Progress", (40, -50), (600, 44), 34, literal="0/0", outline=INK)]),
            node("Img_Target", rect((440, 0), (90, 90)), [image(WHITE, "bp_key")])])])
    left = node("LeftTime", dict(rect((0, -605), (520, 80), anchor=(0.5, 1))), [mb.look_image("bp_time_bg")], [
        node("Tran_Clock", rect((-210, 0), (64, 64)), children=[shipped("Sol_Clock_Yellow")]),
        label("Txt_LeftTime", (30, 0), (420, 70), 44, literal="00:00:00", outline="#251a3a")])
    content = node("Content", dict(rect((0, 0), (ROW_W, 0), anchor=(0.5, 1)), pivot=[0.5, 1]))
    scroll_path = ani + "/Mask/Scrr_PassItems"
    scroll = node("Scrr_PassItems", dict(rect(stretch=True), pivot=[0.5, 1]), [
        image(CLEAR),
        {"type": "MyScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"ref": scroll_path + "/Content"}}], [content])
    mask = node("Mask", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -790],
                         "anchoredPosition": [0, -395]}, [image(CLEAR), {"type": "RectMask2D"}], [scroll])
    floats = node("Tran_FloatAward", rect((0, 0), (10, 10)), children=[node("Tran_FlyEndPos", rect((0, 800), (10, 10)))])
    return mb.page("Page_BattlePassActivity", [mb.safe([
        stretch("Img_Bg", [image("#2c1f4a")]),
        stretch("Tran_Ani", [clips(("Page_BattlePassActivity_Tran_Ani_In_Anim", 0.4))],
                [mask, top, left, progress, floats])])])


def activate_page():
    ani = node("Tran_Ani", rect(stretch=True), [
        {"type": "Animation", "playAutomatically": False,
         "clips": [{"name": "Page_BattlePassActivityActivate_tran_ani_" + n, "length": t, "loop": False}
                   for n, t in (("in", 0.5), ("in_1", 0.4), ("in_2", 0.4), ("out", 0.4))]}], [
        node("Tran_FlyPar", rect((0, 0), (10, 10))),
        node("Des", rect((0, 150), (960, 900)), [mb.look_image("bp_final_bg")], [
            node("Tran_PassAwardFx", rect((0, 120), (10, 10))),
            label("Txt_Des", (0, 360), (900, 120), 56, key="puppypass_023", outline="#3a1a5a"),
            node("Tran_Award", rect((0, 0), (900, 420)), children=[
                node("Tran_Heart", rect((-300, 0), (200, 200)), children=[
                    node("Img_Heart", rect((0, 0), (170, 170)), [image(WHITE, "icon_energy")])]),
                node("Tran_Head", rect((0, 20), (220, 260)), children=[
                    node("Img_Head", rect((0, 20), (180, 180)), [image(WHITE, "head_1")], [
                        node("Img_HeadFrame", rect((0, 0), (210, 210)), [image("#ffd24a", "award_head_frame")])]),
                    label("Txt_Name", (0, -110), (300, 60), 40, literal="", outline=INK)]),
                node("Tran_Box", rect((300, 0), (200, 200)), children=[
                    node("Img_Box", rect((0, 0), (170, 150)), [image(WHITE, "bp_safebox")])])])]),
        node("Tran_Continue", rect((0, -600), (1080, 200)), children=[
            node("Tran_ContinueEffect", rect((0, -80), (10, 10))),
            label("Txt_Continue", (0, 0), (900, 100), 52, key="common_continue01", outline="#3a1a5a"),
            node("Btn_Continue", rect((0, 0), (4000, 4000)), [image(CLEAR), {"type": "Button"}])], active=False)])
    return mb.page("Page_BattlePassActivityActivate", [mb.safe([ani])])


# ---- Skeletons and effects ----

def scale(bone, keys):
    return {bone: {"scale": [{"t": t, "x": v, "y": v} for t, v in keys]}}


def glow_skeleton(name, w, h, colour):
    # A soft panel of light that swells and settles ("breath").
    return {"name": name, "bones": [{"name": "root"}, {"name": "glow", "parent": "root"}],
            "slots": [{"name": "glow", "bone": "glow", "width": w, "height": h, "color": colour}],
            "skins": ["default"], "events": [],
            "animations": [{"name": "breath", "duration": 1.2,
                            "bones": scale("glow", [(0, 0.96), (0.6, 1.04), (1.2, 0.96)])}]}


SKELETONS = {
    "spine_fx_pass_reward_FrameLight": (glow_skeleton("BattlePass_FrameLight", 290, 290, [1.0, 0.9, 0.4, 0.25]),
                                        "breath", True, (300, 300)),
    "spine_ui_passcheck_safebox_light": (glow_skeleton("BattlePass_SafeBoxLight", 240, 240, [1.0, 0.95, 0.6, 0.3]),
                                         "breath", True, (260, 260)),
    "spine_ui_passcheck_safebox_shedeng": (glow_skeleton("BattlePass_Searchlight", 120, 300, [0.8, 0.9, 1.0, 0.3]),
                                           "breath", True, (140, 320)),
}

PANELS = {
    "bp_free_card": (120, 120, "#fff6e0", "#f3dfb4", "#c79a52", 36),
    "bp_pass_card": (120, 120, "#ffe9a8", "#f2c256", "#b07a14", 36),
    "bp_free_head": (120, 120, "#8fd0ff", "#3b7dd8", "#1a3a7a", 36),
    "bp_pass_head": (120, 120, "#ffb95a", "#e8791e", "#9a4a0a", 36),
    "bp_final_bg": (160, 160, "#8f6ad8", "#6a48b8", "#3a2a6a", 40),
    "bp_top_bg": (160, 160, "#7a56c8", "#4a3090", "#2a1a5a", 30),
    "bp_select": (120, 120, "#ffffff", "#fff3b1", "#ffd24a", 36),
    "bp_time_bg": (96, 64, "#4a3488", "#3a2a6a", "#2a1a4a", 30),
    "bp_close": (120, 120, "#ff9a8a", "#e2483e", "#8a1a14", 60),
    "bp_info": (110, 110, "#8fd0ff", "#3b7dd8", "#1a3a7a", 55),
    "bp_claim": (120, 120, "#b8f5a0", "#4cbf3a", "#23701a", 40),
    "bp_buy": (120, 120, "#ffd27a", "#f0a020", "#8a5010", 40),
    "bp_owned": (120, 120, "#a0f0e0", "#3ab8a0", "#23504a", 40),
    "cp_jindu1": (110, 110, "#9ad0f0", "#4a8ac0", "#0d5377", 55),
    "cp_jindu2": (110, 110, "#b8f5a0", "#58b030", "#2a6a10", 55),
    "bp_check": (90, 90, "#b8f5a0", "#4cbf3a", "#23701a", 45),
    "bp_key": (90, 90, "#ffe680", "#f2b020", "#a86a10", 45),
    "bp_safebox": (110, 100, "#c0c4cc", "#8c929e", "#4a4f5a", 20),
}

LANGUAGE_ROWS = [
    ("puppypass_003", "解锁通行证即可领取这份奖励", "Unlock the pass to claim this reward"),
    ("puppypass_004", "达到这一级即可领取这份奖励", "Reach this level to claim this reward"),
    ("puppypass_010", "解锁通行证后，保险箱会攒下金币", "Unlock the pass and the safe box saves up gold"),
    ("puppypass_023", "通行证已解锁！", "Puppy Pass unlocked!"),
    ("puppypass_024", "付费奖励现在都能领取了", "Every pass reward is yours to claim"),
    ("puppypass_025", "去通行证页面领取奖励吧", "Claim them on the pass page"),
    ("puppypass_title", "小狗通行证", "Puppy Pass"),
    ("puppypass_unlock", "解锁", "Unlock"),
    ("puppypass_unlocked", "已解锁", "Unlocked"),
    ("common_continue01", "点击继续", "Tap to continue"),
    ("puppypass_031", "每收集{0}把钥匙，保险箱多{1}金币", "Every {0} keys add {1} gold to the safe box"),
    ("puppypass_032", "本期通行证已结束，快来领取保险箱里的金币", "This season is over: collect the gold in your safe box"),
    ("puppypass_033", "赢得关卡收集钥匙，沿着通行证领取奖励", "Win levels for keys and climb the pass for rewards"),
    ("puppypass_free", "免费", "Free"),
    ("puppypass_pass", "通行证", "Pass"),
    ("puppypass_036", "点这里领取第一份奖励！", "Tap here to claim your first reward!"),
    ("puppypass_037", "赢得关卡收集钥匙，解锁更多奖励", "Win levels to collect keys and unlock more rewards"),
    ("puppypass_038", "解锁通行证，领取双倍奖励！", "Unlock the pass for twice the rewards!"),
    ("common_tapclaim", "领取", "Claim"),
]


def main():
    templates = {
        "Sol_Award_BattlePass": award_widget(),
        "Sol_BattlePassItem": item_row(),
        "Page_BattlePassActivity": page(),
        "Page_BattlePassActivityActivate": activate_page(),
        "fx_pass_reward_YellowLight": mb.particle("fx_pass_reward_YellowLight", True, 1.5),
        "fx_ui_passcheck_safebox_bg_light": mb.particle("fx_ui_passcheck_safebox_bg_light", True, 1.5),
        "fx_PuppyPass_Start": mb.particle("fx_PuppyPass_Start", False, 1.0),
        "fx_PuppyPass_Start01": mb.particle("fx_PuppyPass_Start01", False, 1.0),
        "fx_PuppyPass_Trial": mb.particle("fx_PuppyPass_Trial", True, 1.0),
        "fx_PuppyPass_End": mb.particle("fx_PuppyPass_End", False, 1.5),
    }
    for name, (skeleton, animation, loop, size) in SKELETONS.items():
        mb.write_json("anim", skeleton["name"] + ".skel.json", skeleton)
        templates[name] = mb.skel_template(name, skeleton["name"], animation, loop, size)
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    for name, (w, h, top, bottom, edge, radius) in PANELS.items():
        mb.write_look_sprite(name, mb.panel(w, h, radius, top, bottom, edge))
    mb.write_look_sprite("bp_star", mb.star(96, "#ffe680", "#f2b020", "#a86a10"))
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

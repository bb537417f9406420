#!/usr/bin/env python3
"""Writes the battle's object templates and sounds under assets/battle/.

    scripts/make_battle_assets.py [--assets DIR] [--def FILE]

- One particle template per particle row of battle/BattleObjectType.def (a ParticleEntity over
  one emitter and its renderer; how long it lasts and whether it loops follow its name), and one
  skeleton template per skeleton row, all playing our one battle skeleton, Battle_Skeleton.
- The piece views (the six colours, coins, collectables, liquorice, walnut, balloon, shell, gift,
  chameleon, dice and the five effect pieces) and the fly sprites of pieces, coins, mail, dog
  food and fish, the collection creator's sprite and the moving-line tip: their parts, sprites and animator controllers with the named states and lengths, and the
  skeletons of the shell, the six dice and the glove with their animations and "start" events.
- The three board sprite views (PieceSprite, PieceMaskSprite, ChessBoardTileSprite): a sprite
  renderer and the view; their sprites are set by name when the board is drawn.
- The mission target icons, one flat mark per mission kind, and the liquorice named by kind alone.
- Short generated tones (16-bit mono PCM WAV) for the battle's sounds, and BattleSoundsConfig,
  the list of their names the battle preloads.

Same input, same bytes; a file that already holds them is left alone.
"""

import argparse
import json
import math
import os
import re
import struct

import make_board_art as art

SAMPLE_RATE = 22050

# The battle's sounds: name, then (frequency in Hz, seconds) per note, and the wave.
SOUNDS = [
    ("sfx_drop", [(330, 0.06)], "sine"),
    ("sfx_swappieces", [(523, 0.05), (659, 0.05)], "sine"),
    ("sfx_selectpieces", [(880, 0.04)], "sine"),
    ("sfx_h_or_v", [(440, 0.05), (880, 0.08)], "square"),
    ("sfx_bomb", [(110, 0.18)], "square"),
    ("sfx_all_start", [(392, 0.06), (523, 0.06), (659, 0.06)], "sine"),
    ("sfx_all_line", [(784, 0.08)], "square"),
    ("sfx_chocolate_grow", [(196, 0.12)], "sine"),
    ("sfx_chocolate_clear", [(262, 0.05), (196, 0.07)], "sine"),
    ("sfx_jam_grow", [(175, 0.12)], "sine"),
    ("sfx_stepAdd", [(587, 0.06), (784, 0.06)], "sine"),
    ("sfx_step2effect", [(698, 0.07)], "square"),
    ("sfx_MissionTrigger", [(659, 0.05), (988, 0.08)], "sine"),
    ("sfx_success", [(523, 0.08), (659, 0.08), (784, 0.12)], "sine"),
    ("sfx_hammer", [(147, 0.06), (98, 0.12)], "square"),
    ("sfx_cross", [(659, 0.05), (988, 0.05), (1319, 0.08)], "square"),
    ("sfx_guanqian_prop", [(784, 0.05), (1047, 0.08)], "sine"),
    ("sfx_prop_doubleFish", [(587, 0.06), (740, 0.06), (880, 0.08)], "sine"),
    ("sfx_streak_up_main", [(523, 0.06), (784, 0.06), (1047, 0.1)], "sine"),
    ("sfx_streak_up_down", [(1047, 0.05), (784, 0.07)], "sine"),
    # Matches, merges and special-piece effects.
    ("sfx_compose", [(523, 0.05), (784, 0.05), (1047, 0.07)], "sine"),
    ("sfx_colorbomb_die", [(988, 0.05), (659, 0.05), (440, 0.08)], "sine"),
    ("sfx_all_and_all", [(392, 0.05), (523, 0.05), (784, 0.05), (1047, 0.1)], "square"),
    ("sfx_double_bomb", [(98, 0.1), (82, 0.16)], "square"),
    ("sfx_hv_and_bomb_1", [(220, 0.06), (440, 0.08)], "square"),
    ("sfx_hv_and_bomb_2", [(440, 0.06), (220, 0.1)], "square"),
    ("sfx_balloon_bomb", [(330, 0.04), (165, 0.1)], "square"),
    ("sfx_fish_start", [(494, 0.05), (740, 0.07)], "sine"),
    ("sfx_fish_hit", [(740, 0.04), (370, 0.07)], "square"),
    ("sfx_gloveAppear", [(523, 0.06), (698, 0.08)], "sine"),
    ("sfx_gloveSwap", [(698, 0.05), (523, 0.05)], "sine"),
    ("sfx_shuaxin", [(392, 0.05), (494, 0.05), (587, 0.05), (784, 0.08)], "sine"),
    # Pieces.
    ("sfx_collecta", [(880, 0.04), (1175, 0.06)], "sine"),
    ("sfx_liquorice", [(233, 0.08)], "square"),
    ("sfx_pieces_walnut", [(196, 0.05), (147, 0.06)], "square"),
    ("sfx_pieces_walnut2", [(220, 0.05), (165, 0.06)], "square"),
    ("sfx_pieces_walnut3", [(247, 0.05), (185, 0.08)], "square"),
    ("sfx_jewelryBox_collect", [(1047, 0.04), (1319, 0.06)], "sine"),
    ("sfx_jewelryBox_disappear", [(1319, 0.04), (880, 0.08)], "sine"),
    ("sfx_giftbox_match", [(659, 0.05), (880, 0.07)], "sine"),
    ("sfx_dice_run", [(587, 0.03), (659, 0.03), (587, 0.03), (659, 0.03)], "square"),
    # Elements: clears and breaks fall, collections rise, growth hums low.
    ("sfx_BlackCandy_Clear1", [(294, 0.04), (220, 0.06)], "square"),
    ("sfx_BlackCandy_ClearAll", [(294, 0.04), (220, 0.04), (147, 0.08)], "square"),
    ("sfx_Fence_Clear", [(185, 0.05), (139, 0.07)], "square"),
    ("sfx_Honey_Clear", [(349, 0.06), (262, 0.08)], "sine"),
    ("sfx_IceBox_Clear1", [(1568, 0.03), (1175, 0.05)], "square"),
    ("sfx_IceBox_Clear2", [(1568, 0.03), (1175, 0.03), (880, 0.06)], "square"),
    ("sfx_JellyBombFinal", [(131, 0.08), (98, 0.14)], "square"),
    ("sfx_jellyBombSingleMatch", [(392, 0.04), (294, 0.06)], "sine"),
    ("sfx_Marshmallow_0-1_grow", [(208, 0.1)], "sine"),
    ("sfx_Marshmallow_1-2_grow", [(233, 0.1)], "sine"),
    ("sfx_Marshmallow_1_Clear", [(466, 0.04), (349, 0.06)], "sine"),
    ("sfx_Marshmallow_2_Clear", [(523, 0.04), (392, 0.06)], "sine"),
    ("sfx_bearbottomFloat", [(330, 0.08), (392, 0.08)], "sine"),
    ("sfx_bearbottomFly", [(392, 0.05), (587, 0.05), (784, 0.07)], "sine"),
    ("sfx_bowling_collect", [(784, 0.04), (988, 0.06)], "sine"),
    ("sfx_bowling_destroy", [(165, 0.06), (110, 0.1)], "square"),
    ("sfx_bowling_opendoor", [(262, 0.06), (330, 0.06)], "sine"),
    ("sfx_box_break1", [(220, 0.04), (165, 0.06)], "square"),
    ("sfx_butter_clear", [(311, 0.05), (233, 0.07)], "sine"),
    ("sfx_cat_appear", [(659, 0.05), (831, 0.07)], "sine"),
    ("sfx_cat_disappear", [(831, 0.05), (659, 0.07)], "sine"),
    ("sfx_catnest_clear", [(277, 0.05), (208, 0.07)], "square"),
    ("sfx_catnest_disappear", [(277, 0.05), (208, 0.05), (156, 0.08)], "square"),
    ("sfx_ceramictile_clear", [(1397, 0.03), (1047, 0.06)], "square"),
    ("sfx_chocolateMachine_press", [(123, 0.08), (147, 0.06)], "square"),
    ("sfx_cirrus", [(740, 0.05), (932, 0.07)], "sine"),
    ("sfx_clear_snow", [(1175, 0.04), (988, 0.06)], "sine"),
    ("sfx_collectioncreator_1_0", [(587, 0.05), (440, 0.05), (294, 0.08)], "sine"),
    ("sfx_collectioncreator_2_1", [(659, 0.05), (494, 0.07)], "sine"),
    ("sfx_collectioncreator_3_2", [(740, 0.05), (554, 0.07)], "sine"),
    ("sfx_collectioncreator_4_3", [(831, 0.05), (622, 0.07)], "sine"),
    ("sfx_colorstone_clear", [(988, 0.04), (740, 0.06)], "square"),
    ("sfx_cup_break", [(1245, 0.03), (932, 0.05)], "square"),
    ("sfx_cupholder_break", [(932, 0.04), (622, 0.07)], "square"),
    ("sfx_curtain_chain_break", [(698, 0.03), (523, 0.03), (349, 0.05)], "square"),
    ("sfx_curtain_collect", [(523, 0.04), (698, 0.06)], "sine"),
    ("sfx_dogfood_close", [(294, 0.05), (247, 0.06)], "sine"),
    ("sfx_drill_collect", [(659, 0.04), (880, 0.06)], "sine"),
    ("sfx_drill_move", [(110, 0.05), (123, 0.05), (110, 0.05), (123, 0.05)], "square"),
    ("sfx_egg_bomb", [(175, 0.06), (131, 0.1)], "square"),
    ("sfx_egg_match", [(440, 0.04), (523, 0.05)], "sine"),
    ("sfx_fruitdish_collect", [(784, 0.04), (1047, 0.06)], "sine"),
    ("sfx_fruitdish_disappear", [(1047, 0.04), (784, 0.04), (523, 0.07)], "sine"),
    ("sfx_hardstone", [(131, 0.05), (117, 0.07)], "square"),
    ("sfx_ice", [(1661, 0.03), (1245, 0.05)], "square"),
    ("sfx_icebrick", [(1480, 0.03), (1109, 0.05)], "square"),
    ("sfx_jumpcandy", [(523, 0.03), (784, 0.03), (1047, 0.05)], "sine"),
    ("sfx_lamp_disappear", [(880, 0.04), (587, 0.07)], "sine"),
    ("sfx_lamp_open", [(587, 0.04), (880, 0.06)], "sine"),
    ("sfx_mail_exit", [(698, 0.04), (932, 0.06)], "sine"),
    ("sfx_mailbox_close", [(349, 0.05), (262, 0.06)], "square"),
    ("sfx_mushroom_clear", [(392, 0.04), (311, 0.06)], "sine"),
    ("sfx_mushroom_turn", [(311, 0.04), (392, 0.05)], "sine"),
    ("sfx_safebox_1", [(196, 0.05), (262, 0.05)], "square"),
    ("sfx_safebox_2", [(220, 0.05), (294, 0.05)], "square"),
    ("sfx_safebox_3_4", [(247, 0.05), (330, 0.05)], "square"),
    ("sfx_safebox_5", [(262, 0.05), (392, 0.05), (523, 0.08)], "square"),
    ("sfx_vine", [(165, 0.05), (196, 0.07)], "sine"),
]
# One combo sound per matched chain, rising a whole tone a step up to the cap of eight.
SOUNDS += [("sfx_eliminate%d" % step, [(round(523 * 2 ** ((step - 1) / 6)), 0.07)], "sine") for step in range(1, 9)]

LOOPING = ("notice", "frame", "shine", "target")  # names of effects that stay until taken back

SPRITE_VIEWS = ["PieceSprite", "PieceMaskSprite", "ChessBoardTileSprite"]


def rows(def_text, macro):
    return [(m.group(1), int(m.group(2)), m.group(3))
            for m in re.finditer(macro + r'\((\w+), (\d+), "([^"]+)"\)', def_text)]


def particle(asset):
    loop = any(word in asset for word in LOOPING)
    seconds = 1.0 if loop else 0.6
    system = {"type": "ParticleSystem", "duration": seconds, "loop": loop, "startLifetime": 0.4}
    return {"format": 1, "root": {
        "name": asset,
        "components": [{"type": "ParticleEntity", "isLoop": loop, "maxDuration": seconds,
                        "sortingOrders": [0],
                        "particleSystems": [{"ref": "Emitter"}], "renderers": [{"ref": "Emitter"}]}],
        "children": [{"name": "Emitter", "components": [system, {"type": "ParticleSystemRenderer"}]}]}}


def spine(asset):
    return {"format": 1, "root": {
        "name": asset,
        "components": [{"type": "SkeletonAnimation", "skeletonData": "Battle_Skeleton",
                        "animationName": "play", "loop": False}]}}


SKELETON = {
    "name": "Battle_Skeleton",
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10},
              {"name": "tip", "parent": "body", "y": 30}],
    "slots": [
        {"name": "glow", "bone": "body", "width": 60, "height": 60, "color": [1, 0.85, 0.3, 0.8]},
        {"name": "spark", "bone": "tip", "width": 16, "height": 16, "color": [1, 1, 1, 1]},
    ],
    "skins": ["default"],
    "events": ["hit"],
    "animations": [
        {"name": "idle", "duration": 1.0},
        {"name": "play", "duration": 0.6, "events": [{"name": "hit", "t": 0.3}],
         "bones": {"body": {"scale": [{"t": 0, "x": 0.5, "y": 0.5}, {"t": 0.3, "x": 1.2, "y": 1.2},
                                      {"t": 0.6, "x": 0.8, "y": 0.8}]},
                   "tip": {"rotate": [{"t": 0, "angle": 0}, {"t": 0.6, "angle": 180}]}}},
    ],
}


# ---- Piece, special and fly-sprite views ----

PIECE_SIZE = [0.64, 0.64]
HALO_SIZE = [0.84, 0.84]
LETTERS = "ABCDEF"
PIECES_LAYER = -479


def controller(name, states, default=None):
    doc = {"name": name, "states": [dict(zip(("name", "length", "loop"), state)) for state in states]}
    doc["default"] = default or states[0][0]
    return doc


TURNS = ["LeftDown", "LeftUp", "RightDown", "RightUp"]
LANDINGS = ["Down", "Up", "Left", "Right"] + TURNS

CONTROLLERS = [
    controller("Piece_Common_Controller",
               [("idle", 1.0, True), ("Ani_Pieces_Disappear", 0.25, False), ("pieces_shake", 0.5, True)] +
               [("Ani_Pieces_Turn_" + t, 0.2, False) for t in TURNS] +
               [("Ani_Pieces_Drop_" + d, 0.25, False) for d in LANDINGS]),
    controller("Piece_Shade_Controller", [("idle", 1.0, True), ("Ani_BattlePieces_ShadeIn", 0.2, False)]),
    controller("Piece_Outline_Controller", [("Piecesalpha_Ani", 1.0, True)]),
    controller("Piece_Effect_Controller",
               [("idle", 1.0, True), ("pieces_bomb_Anim", 1.2, True), ("pieces_bomb_remind_Anim", 0.6, False),
                ("Ani_Pieces_Idle_Color", 1.0, True), ("Ani_Pieces_Idle_Color_new", 1.0, True),
                ("pieces_fish_breath_Anim", 1.0, True), ("pieces_fish_remind_Anim", 0.6, False),
                ("Chess_Line_Horizontal_Anim", 1.0, True), ("Chess_Line_remind_Horizontal_Anim", 0.6, False),
                ("Chess_Line_Vertical_Anim", 1.0, True), ("Chess_Line_Vertical_remind_Anim", 0.6, False)]),
    controller("Piece_Line_Sequence_Controller", [("Chess_Line_Sequence", 0.8, True)]),
    controller("Piece_Fireworks_Controller", [("pieces_bomb_fireworks", 0.8, True)]),
    controller("Fly_Coin_Controller", [("idle", 1.0, True)] + [("Ani_BattleCoin0%d" % n, 0.5, False) for n in range(1, 6)]),
    controller("Fly_Mail_Controller", [("idle", 1.0, True), ("element_mail_ani", 0.4, False)]),
    controller("Fly_DogFood_Controller", [("dogfood_flap", 0.3, True)]),
    # The fish's take-off states (they last until its flight starts, 0.83 s) and its flight loop.
    controller("Fly_Fish_Controller", [("idle", 1.0, True)] +
               [("pieces_fish_fly_%d_Anim" % n, 0.83, False) for n in range(1, 5)] +
               [("pieces_fish_fly_Anim", 0.4, True)]),
    controller("Fly_Idle_Controller", [("idle", 1.0, True)]),
    controller("Fly_MoveLine_Controller", [("Ani_MoveLine_Tips", 0.5, True)]),
]


def skeleton(name, sprite, animations, events=("start",), size=PIECE_SIZE):
    return {"name": name, "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
            "slots": [{"name": "body", "bone": "body", "sprite": sprite, "width": size[0],
                       "height": size[1], "color": [1, 1, 1, 1]}],
            "skins": ["default"], "events": list(events), "animations": animations}


def pulse(name, seconds, peak, start=None):
    animation = {"name": name, "duration": seconds,
                 "bones": {"body": {"scale": [{"t": 0, "x": 1, "y": 1}, {"t": seconds / 2, "x": peak, "y": peak},
                                              {"t": seconds, "x": 1, "y": 1}]}}}
    if start is not None:
        animation["events"] = [{"name": "start", "t": start}]
    return animation


def out(seconds, start=None):
    animation = {"name": "out", "duration": seconds,
                 "bones": {"body": {"scale": [{"t": 0, "x": 1, "y": 1}, {"t": seconds, "x": 0.1, "y": 0.1}]}}}
    if start is not None:
        animation["events"] = [{"name": "start", "t": start}]
    return animation


DICE_LEVELS = 5


def skeletons():
    docs = [skeleton("Piece_Shell", "Pieces_ssh",
                     [pulse("breath_%d" % level, 1.2, 1.0 + 0.02 * level) for level in (1, 2, 3)] +
                     [pulse("lv_3_2", 0.5, 1.15, 0.15), pulse("lv_2_1", 0.5, 1.15, 0.15), out(0.6, 0.2)])]
    for letter in LETTERS:
        steps = [pulse("in_%d_%d" % (level + 1, level), 0.5, 1.2, 0.1) for level in range(1, DICE_LEVELS)]
        docs.append(skeleton("Piece_Dice_" + letter, "Item_dice_%s_01" % letter,
                             [pulse("breath_%d" % level, 1.0, 1.03) for level in range(0, DICE_LEVELS + 1)] +
                             steps + [out(0.5)]))
    docs.append(skeleton("Piece_Glove", "Spine_Glove",
                         [pulse("in", 0.3, 1.1), pulse("breath", 0.6, 1.05), out(0.3)], events=("hit",)))
    return docs


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def sprite(name, sprite_name=None, size=None, order=None, more=()):
    renderer = {"type": "SpriteRenderer", "size": size or PIECE_SIZE}
    if sprite_name:
        renderer["sprite"] = sprite_name
    if order is not None:
        renderer["sortingOrder"] = order
    return {"name": name, "components": [renderer] + list(more)}


def animator(name):
    return {"type": "Animator", "controller": name}


def piece_view(name, fields, common_children, shade=True):
    """The parts every piece view has: a shadow, a bone follower and the common animator that
    holds the drawn parts."""
    view = {"type": name, "_commonAnimator": ref(name + "/Common"), "_pieceBoneFollower": ref(name + "/Follower")}
    children = [{"name": "Follower", "components": [{"type": "BoneFollower"}]},
                {"name": "Common", "components": [animator("Piece_Common_Controller")], "children": common_children}]
    if shade:
        view["_shadeSprite"] = ref(name + "/Shade")
        view["_shadeAnimator"] = ref(name + "/Shade", "Animator")
        children.insert(0, sprite("Shade", "Pieces_Shade", more=[animator("Piece_Shade_Controller")]))
    view.update(fields)
    return {"format": 1, "root": {"name": name, "components": [view], "children": children}}


def basic_view(name, piece, glow, outline, glow_order=None):
    at = name + "/Common/"
    fields = {"_pieceSprite": ref(at + "Sprite"), "_pieceOuterGlowSprite": ref(at + "Glow"),
              "_pieceOutlineSprite": ref(at + "Outline"), "_pieceOutlineAnimator": ref(at + "Outline", "Animator")}
    return piece_view(name, fields, [
        sprite("Sprite", piece),
        sprite("Glow", glow, HALO_SIZE, glow_order),
        sprite("Outline", outline, HALO_SIZE, glow_order, [animator("Piece_Outline_Controller")]),
    ])


def effect_view(name, piece, extra_fields=None, extra_children=(), keep_order=None):
    at = name + "/Common/"
    fields = {"_pieceSprite": ref(at + "Sprite"), "_pieceAnimator": ref(at + "Sprite", "Animator"),
              "_outerGlow": ref(at + "Glow"), "_outline": ref(at + "Outline")}
    fields.update(extra_fields or {})
    return piece_view(name, fields, [
        sprite("Sprite", piece, more=[animator("Piece_Effect_Controller")]),
        sprite("Glow", "Effect_Glow", HALO_SIZE, keep_order),
        sprite("Outline", "Effect_Outline", HALO_SIZE, keep_order),
    ] + list(extra_children))


def skeleton_node(name, data, animation, active=True):
    node = {"name": name, "components": [{"type": "SkeletonAnimation", "skeletonData": data,
                                          "animationName": animation, "loop": True}, {"type": "MeshRenderer"}]}
    if not active:
        node["active"] = False
    return node


def shell_view():
    name = "PieceNormal_Shell"
    at = name + "/Common/"
    return piece_view(name, {"_skeletonAnimation": ref(at + "Shell", "SkeletonAnimation"),
                             "_renderer": ref(at + "Shell", "MeshRenderer")},
                      [skeleton_node("Shell", "Piece_Shell", "breath_1")])


def dice_view():
    name = "PieceEffect_Dice"
    at = name + "/Common/"
    fields = {"_pieceOutlineAnimator": ref(at + "Outlines")}
    children = []
    for letter in LETTERS:
        fields["_dice_" + letter] = ref(at + "Dice_" + letter, "SkeletonAnimation")
        fields["_outGlow_" + letter] = ref(at + "Glow_" + letter)
        fields["_outline_" + letter] = ref(at + "Outlines/Outline_" + letter)
        children.append(skeleton_node("Dice_" + letter, "Piece_Dice_" + letter, "breath_1", letter == "A"))
        children.append(sprite("Glow_" + letter, "Item_dice_%s_Glow" % letter, HALO_SIZE))
    children.append({"name": "Outlines", "components": [animator("Piece_Outline_Controller")],
                     "children": [sprite("Outline_" + l, "Item_dice_%s_Outline" % l, HALO_SIZE) for l in LETTERS]})
    return piece_view(name, fields, children)


def balloon_view():
    name = "PieceNormal_Balloon"
    return piece_view(name, {"_pieceSprite": ref(name + "/Common/Sprite")}, [sprite("Sprite", "Item_balloon")])


def fly_view(name, sprite_name, controller_name, extra_fields=None, extra_children=(), shade="animated"):
    """A sprite that leaves the board: its animator and sprite, and a shadow that is animated (the
    fly items), plain (the fish) or absent (shade None)."""
    view = {"type": name, "_animator": ref(name, "Animator"), "_sprite": ref(name + "/Sprite")}
    children = [sprite("Sprite", sprite_name)]
    if shade:
        view["_shadeSprite"] = ref(name + "/Shade")
        more = []
        if shade == "animated":
            view["_shadeAnimator"] = ref(name + "/Shade", "Animator")
            more = [animator("Piece_Shade_Controller")]
        children.insert(0, sprite("Shade", "Pieces_Shade", more=more))
    view.update(extra_fields or {})
    children += list(extra_children)
    return {"format": 1, "root": {"name": name, "components": [animator(controller_name), view], "children": children}}


def dog_food_view():
    name = "DogFoodFlySprite"
    fields = {"_wing_1": ref(name + "/Wing_1"), "_wing_2": ref(name + "/Wing_2"),
              "_animatorDogFood": ref(name + "/Wings")}
    return fly_view(name, "Item_dogfood", "Fly_Mail_Controller", fields, [
        sprite("Wing_1", "Item_dogfood_wing", [0.5, 0.3]),
        sprite("Wing_2", "Item_dogfood_wing", [0.5, 0.3]),
        {"name": "Wings", "components": [animator("Fly_DogFood_Controller")]},
    ])


def piece_views():
    views = {}
    for letter in LETTERS:
        name = "PieceNormal_" + letter
        views[name] = basic_view(name, "Pieces_" + letter, "Pieces_%s_Glow" % letter, "Pieces_%s_Outline" % letter)
    views["PieceNormal_Coin"] = basic_view("PieceNormal_Coin", "Pieces_Coin", "Effect_Glow", "Effect_Outline")
    for kind in ("CollectA", "CollectB"):
        views["PieceNormal_" + kind] = basic_view("PieceNormal_" + kind, "Pieces_" + kind, "Effect_Glow", "Effect_Outline")
    views["PieceNormal_Liquorice"] = basic_view("PieceNormal_Liquorice", "Pieces_Liquorice_3", "Effect_Glow", "Effect_Outline")
    views["PieceNormal_Walnut"] = basic_view("PieceNormal_Walnut", "Pieces_Walnut_3", "Effect_Glow", "Effect_Outline")
    views["PieceNormal_JadeRock"] = basic_view("PieceNormal_JadeRock", "Pieces_JadeRock_1", "Effect_Glow", "Effect_Outline")
    views["PieceNormal_Balloon"] = balloon_view()
    views["PieceNormal_Shell"] = shell_view()
    # The gift's glow and outline keep these orders: the bottom of the layer above the pieces.
    views["PieceEffect_Gift"] = basic_view("PieceEffect_Gift", "Effect_Gift_A", "Effect_Gift_A_Glow",
                                           "Effect_Gift_A_Outline", (PIECES_LAYER + 1) * 20)
    views["PieceEffect_Chameleon"] = basic_view("PieceEffect_Chameleon", "Effect_Chameleon_A", "Effect_Glow",
                                                "Effect_Chameleon_A_Outline")
    views["PieceEffect_Dice"] = dice_view()
    views["PieceEffect_Bomb"] = effect_view("PieceEffect_Bomb", "Effect_Bomb", {
        "_pieceFireworksSprite": ref("PieceEffect_Bomb/Common/Fireworks"),
        "_pieceFireworksAnimator": ref("PieceEffect_Bomb/Common/Fireworks", "Animator")},
        [sprite("Fireworks", "Effect_Bomb_Fireworks", [0.3, 0.3], more=[animator("Piece_Fireworks_Controller")])])
    # The colour bomb sorts only its sprite: its glow and outline keep the order above its layer.
    views["PieceEffect_Color"] = effect_view("PieceEffect_Color", "Effect_Color", keep_order=(-474 + 1) * 20)
    views["PieceEffect_Fish"] = effect_view("PieceEffect_Fish", "Effect_Fish1A")
    for kind in ("Vertical", "Horizontal"):
        name = "PieceEffect_" + kind
        views[name] = effect_view(name, "Effect_" + kind, {"_sequeceAnimator": ref(name + "/Common/Sequence")},
                                  [{"name": "Sequence", "components": [animator("Piece_Line_Sequence_Controller")]}])
    views["PieceFlySprite"] = fly_view("PieceFlySprite", "Pieces_A", "Fly_Mail_Controller")
    views["CoinFlySprite"] = fly_view("CoinFlySprite", "Pieces_Coin", "Fly_Coin_Controller")
    views["MailFlySprite"] = fly_view("MailFlySprite", "Item_mail", "Fly_Mail_Controller")
    views["DogFoodFlySprite"] = dog_food_view()
    views["FishFlySprite"] = fly_view("FishFlySprite", "Effect_Fish1A", "Fly_Fish_Controller", shade="plain")
    views["CollectionCreatorFlySprite"] = fly_view("CollectionCreatorFlySprite", "Pieces_CollectA",
                                                   "Fly_Idle_Controller", shade=None)
    views["MoveLineTips"] = fly_view("MoveLineTips", "Effect_MoveLine_Tips", "Fly_MoveLine_Controller", shade=None)
    return views


# ---- Element views: their parts, skeletons and controllers ----

# A 2x2 element stands on the middle of its block and covers its four cells.
BLOCK_SIZE = [1.3, 1.3]
BOTTLE_SIZE = [0.24, 0.44]  # four side by side on the rack's shelf


def element_skeleton(name, sprite_name, animations, events=(), size=PIECE_SIZE, shows=None):
    """A one-slot skeleton; animations are (name, seconds, events). shows names, per animation, the
    sprite its part shows: one name from its start, or (first, last) for a step that ends on the
    next state's sprite (None: nothing). An "out" animation hides its part at its end."""
    docs = []
    shows = shows or {}
    for anim_name, seconds, anim_events in animations:
        doc = pulse(anim_name, seconds, 1.05)
        if anim_events:
            doc["events"] = [{"name": e, "t": t} for e, t in anim_events]
        keys = []
        shown = shows.get(anim_name)
        if isinstance(shown, tuple):
            keys = [{"t": 0, "name": shown[0]}, {"t": seconds, "name": shown[1]}]
        elif shown is not None:
            keys = [{"t": 0, "name": shown}]
        if anim_name.startswith("out"):
            keys.append({"t": seconds, "name": None})
        if keys:
            doc["slots"] = {"body": {"attachment": keys}}
        docs.append(doc)
    return skeleton(name, sprite_name, docs, events=events, size=size)


def coloured(doc, skins, sprite_of):
    """Skins that put a sprite of their colour on the part."""
    doc["skins"] = ["default"] + [{"name": skin, "attachments": {"body": sprite_of(skin)}} for skin in skins]
    return doc


def spine_part(name, data, animation, loop=True):
    return {"name": name, "components": [{"type": "SkeletonAnimation", "skeletonData": data,
                                          "animationName": animation, "loop": loop}, {"type": "MeshRenderer"}]}


def element_view(name, fields, children, components=()):
    view = {"type": name}
    view.update(fields)
    return {"format": 1, "root": {"name": name, "components": list(components) + [view], "children": children}}


def spine_view(name, data, first, field="_spine", renderer="_spineRenderer"):
    return element_view(name, {field: ref(name + "/Spine", "SkeletonAnimation"), renderer: ref(name + "/Spine", "MeshRenderer")},
                        [spine_part("Spine", data, first)])


BLACK_CANDY_LEVELS = 5
CREATOR_LEVELS = 4
CAT_NEST_LEVELS = 3
FRUIT_DISH_FRUITS = 8


def element_skeletons():
    docs = []
    candy = [("level_%d" % n, 0.6, ()) for n in range(0, BLACK_CANDY_LEVELS + 1)]
    candy += [("level_%d_%d" % (n + 1, n), 0.4, ()) for n in range(0, BLACK_CANDY_LEVELS)]
    candy_shows = {"level_%d" % n: "Item_BlackCandy_%d" % n for n in range(0, BLACK_CANDY_LEVELS + 1)}
    candy_shows.update({"level_%d_%d" % (n + 1, n): ("Item_BlackCandy_%d" % (n + 1), "Item_BlackCandy_%d" % n)
                        for n in range(0, BLACK_CANDY_LEVELS)})
    docs.append(element_skeleton("Element_BlackCandy", "Item_BlackCandy_1", candy + [("break", 0.4, ())],
                                 shows=candy_shows))
    docs.append(element_skeleton("Element_Bowling_Box", "Item_Bowling_Box",
                                 [("breath", 1.0, ()), ("click", 0.3, ()), ("out", 0.5, ())], size=BLOCK_SIZE))
    docs.append(element_skeleton("Element_Bowling_Door", "Item_Bowling_Door",
                                 [("breath", 1.0, ()), ("click", 0.3, ()), ("out", 0.4, ())], size=BLOCK_SIZE))
    docs.append(element_skeleton("Element_Bowling_Pin", "Item_Bowling_Pin",
                                 [("breath", 1.0, ()), ("click", 0.3, ()), ("out", 0.3, ())]))
    creator = [("level_%d" % n, 0.8, ()) for n in range(0, CREATOR_LEVELS + 1)]
    creator += [("level_%d_%d" % (n + 1, n), 0.4, ()) for n in range(0, CREATOR_LEVELS)]
    creator += [("click_%d" % n, 0.3, ()) for n in range(0, CREATOR_LEVELS + 1)]
    creator += [("level_1_4", 0.6, ())]
    docs.append(element_skeleton("Element_CollectionCreator", "Item_CollectionCreator", creator))
    nest = []
    for n in range(0, CAT_NEST_LEVELS + 1):
        nest += [("breath_%d" % n, 1.0, ()), ("breath_%d_cat" % n, 1.0, ()), ("in_%d_cat" % n, 0.5, ())]
    for n in range(0, CAT_NEST_LEVELS):
        nest += [("reduce_%d_%d" % (n + 1, n), 0.4, ()), ("reduce_%d_%d_cat" % (n + 1, n), 0.4, ())]
    nest += [("out", 0.4, ()), ("out_cat", 0.5, ())]
    nest_shows = {}
    for n in range(0, CAT_NEST_LEVELS + 1):
        nest_shows["breath_%d" % n] = "Item_CatNest_%d" % n
        nest_shows["breath_%d_cat" % n] = "Item_CatNest_%d_Cat" % n
        nest_shows["in_%d_cat" % n] = ("Item_CatNest_%d" % n, "Item_CatNest_%d_Cat" % n)
    for n in range(0, CAT_NEST_LEVELS):
        nest_shows["reduce_%d_%d" % (n + 1, n)] = ("Item_CatNest_%d" % (n + 1), "Item_CatNest_%d" % n)
        nest_shows["reduce_%d_%d_cat" % (n + 1, n)] = ("Item_CatNest_%d_Cat" % (n + 1), "Item_CatNest_%d_Cat" % n)
    docs.append(element_skeleton("Element_CatNest", "Item_CatNest", nest, shows=nest_shows))
    docs.append(element_skeleton("Element_Chocolate", "Item_Chocolate",
                                 [("breath", 1.0, ()), ("spread", 0.4, ()), ("click", 0.3, ())]))
    for height in range(2, 10):
        # A skin per collection colour (the curtain's collect type 1-6 picks A-F).
        chain = coloured(element_skeleton("Element_Curtain_Chain_%d" % height, "Item_Curtain_Chain",
                                          [("breath", 1.0, ()), ("score", 0.4, (("change", 0.2),)),
                                           ("explosion", 0.6, (("explosion", 0.3),))],
                                          events=("change", "explosion")), LETTERS, lambda k: "Item_Curtain_Chain_" + k)
        # The count rides the chain's middle, which the explosion throws up.
        chain["bones"].append({"name": "control_bomb_center", "parent": "root", "x": 0, "y": 0})
        explosion = next(a for a in chain["animations"] if a["name"] == "explosion")
        explosion["bones"]["control_bomb_center"] = {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.3, "x": 0, "y": 0.2},
                                                                   {"t": 0.6, "x": 0, "y": 0}]}
        docs.append(chain)
    docs.append(element_skeleton("Element_CollectionHole", "Item_CollectionHole", [("breath", 1.0, ())]))
    stone = [("breath_%d" % n, 1.0, ()) for n in range(1, 6)]
    stone += [("%d_%d" % (n, n + 1), 0.4, ()) for n in range(1, 5)] + [("out", 0.4, ())]
    # Level L breathes as breath_(6 - L); the step n_(n + 1) is the hit from 6 - n to 5 - n.
    stone_shows = {"breath_%d" % n: "Item_HardStone_%d" % (6 - n) for n in range(1, 6)}
    stone_shows.update({"%d_%d" % (n, n + 1): ("Item_HardStone_%d" % (6 - n), "Item_HardStone_%d" % (5 - n))
                        for n in range(1, 5)})
    docs.append(element_skeleton("Element_HardStone", "Item_HardStone", stone, shows=stone_shows))
    docs.append(element_skeleton("Element_Mushroom", "Item_Mushroom",
                                 [("breath_up", 1.0, ()), ("breath_down", 1.0, ()), ("in", 0.4, ()), ("out", 0.4, ())]))
    docs.append(element_skeleton("Element_DogFood", "Item_DogFood",
                                 [("breath", 1.0, ()), ("collect", 0.6, (("collect", 0.3),)), ("click", 0.3, ()),
                                  ("out", 0.4, ())], events=("collect",)))
    docs.append(element_skeleton("Element_MailBox", "Item_MailBox",
                                 [("open_breath", 1.0, ()), ("close", 0.4, ()), ("tuxin", 0.5, ()),
                                  ("open_click", 0.3, ()), ("close_click", 0.3, ())],
                                 shows={"open_breath": "Item_MailBox_Open", "open_click": "Item_MailBox_Open",
                                        "close": ("Item_MailBox_Open", "Item_MailBox_Closed"),
                                        "close_click": "Item_MailBox_Closed"}))
    docs.append(element_skeleton("Element_Lamp", "Item_Lamp",
                                 [("open_breath", 1.0, ()), ("close_breath", 1.0, ()), ("open", 0.4, ()),
                                  ("close", 0.4, ()), ("out_flower", 0.6, ())],
                                 shows={"open_breath": "Item_Lamp_Open", "close_breath": "Item_Lamp_Closed",
                                        "open": ("Item_Lamp_Closed", "Item_Lamp_Open"),
                                        "close": ("Item_Lamp_Open", "Item_Lamp_Closed"),
                                        "out_flower": "Item_Lamp_Open"}))
    candy = [("breath_%d" % n, 1.0, ()) for n in range(1, 8)]
    candy += [("level_%d" % n, 0.4, ()) for n in range(1, 8)] + [("click_%d" % n, 0.3, ()) for n in range(1, 7)]
    docs.append(element_skeleton("Element_PoppingCandy", "Item_PoppingCandy", candy))
    return docs


def curtain_chain(height):
    asset = "spine_chess_curtain_%d" % height
    return {"format": 1, "root": {"name": asset, "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Element_Curtain_Chain_%d" % height, "animationName": "breath",
         "loop": True}, {"type": "MeshRenderer"}]}}


ELEMENT_CONTROLLERS = [
    controller("Element_Bear_Controller", [("penguin_y_breath", 1.2, True), ("penguin_x_breath", 1.2, True),
                                            ("penguin_y_start", 0.5, False), ("penguin_x_start", 0.5, False),
                                            ("penguin_collect", 0.8, True)]),
    controller("Element_CupHolder_Controller", [("ElementCupHolder_Ani_%d_anim" % n, 0.5, False) for n in (1, 2, 3)]),
    controller("Element_CupHolderBg_Controller", [("ElementCupHolderBg_Ani_anim", 0.5, False)]),
    controller("Element_ChocolateMachine_Controller", [("Controller_controller_chocolatemachine", 1.0, True)]),
    controller("Element_ColorStone_Controller", [("idle", 1.0, True)]),
    controller("Element_FruitDish_Controller", [("idle", 1.0, True), ("Ani_FruitDish_Click", 0.4, False),
                                                ("Ani_FruitDish", 0.8, False)]),
]


def element_views():
    views = {}
    views["ElementBlackCandy"] = spine_view("ElementBlackCandy", "Element_BlackCandy", "level_1", renderer="_renderer")
    views["ElementBearBottomIce"] = element_view(
        "ElementBearBottomIce",
        {"_animator": ref("ElementBearBottomIce", "Animator"), "_bearSprites": ref("ElementBearBottomIce/Bear"),
         "_lightSprites": ref("ElementBearBottomIce/Light")},
        [sprite("Bear", "Item_BearBottomIce_Body", [1.4, 2.8]), sprite("Light", "Item_BearBottomIce_Light", [1.6, 3.0])],
        [animator("Element_Bear_Controller")])
    views["ElementBearInHoney"] = element_view("ElementBearInHoney", {"_sprite": ref("ElementBearInHoney/Sprite")},
                                               [sprite("Sprite", "Item_BearInHoney")])
    pins = {}
    children = [spine_part("Back", "Element_Bowling_Box", "breath"), spine_part("Door", "Element_Bowling_Door", "breath")]
    for i in range(6):
        pins["_bottleRenderers_%d" % i] = ref("ElementBowling/Pin_%d" % i, "MeshRenderer")
        pins["_bowlingList_%d" % i] = ref("ElementBowling/Pin_%d" % i, "SkeletonAnimation")
        pins["_bowlingPosList_%d" % i] = ref("ElementBowling/Pin_%d" % i)
        part = spine_part("Pin_%d" % i, "Element_Bowling_Pin", "breath")
        part["transform"] = {"position": [-0.45 + 0.18 * i, -0.1 + 0.12 * (i % 2), 0]}
        children.append(part)
    pins.update({"_background": ref("ElementBowling/Back", "SkeletonAnimation"),
                 "_backgroundRenderer": ref("ElementBowling/Back", "MeshRenderer"),
                 "_frontground": ref("ElementBowling/Door", "SkeletonAnimation"),
                 "_frontgroundRenderer": ref("ElementBowling/Door", "MeshRenderer")})
    views["ElementBowling"] = element_view("ElementBowling", pins, children)
    views["ElementButter"] = element_view("ElementButter", {}, [])
    views["ElementCatNest"] = spine_view("ElementCatNest", "Element_CatNest", "breath_1")
    views["ElementCeramicTile"] = element_view("ElementCeramicTile", {"_sprite": ref("ElementCeramicTile/Sprite")},
                                               [sprite("Sprite", "Item_CeramicTile_1", [0.71, 0.71])])
    # The catalogue names the chocolate's template after the view, not the member (ElementChoc).
    views["ElementChocolate"] = spine_view("ElementChocolate", "Element_Chocolate", "breath")
    views["ElementChocolateMachine"] = element_view(
        "ElementChocolateMachine",
        {"_sprites_0": ref("ElementChocolateMachine/Body"), "_sprites_1": ref("ElementChocolateMachine/Spout"),
         "_animator": ref("ElementChocolateMachine", "Animator")},
        [sprite("Body", "Item_ChocMachine"), sprite("Spout", "Item_ChocMachine_Spout", [0.3, 0.3])],
        [animator("Element_ChocolateMachine_Controller")])
    lamps = {"_lampRenderers_%d" % i: ref("ElementCollectionCreator/Lamp_%d" % i) for i in range(4)}
    lamps.update({"_spine": ref("ElementCollectionCreator/Spine", "SkeletonAnimation"),
                  "_spineRenderer": ref("ElementCollectionCreator/Spine", "MeshRenderer")})
    lamp_parts = []
    for i in range(4):
        part = sprite("Lamp_%d" % i, "Item_CollectionCreator_Lamp", [0.16, 0.16])
        part["transform"] = {"position": [-0.36 + 0.24 * i, 0.55, 0]}
        lamp_parts.append(part)
    views["ElementCollectionCreator"] = element_view(
        "ElementCollectionCreator", lamps, [spine_part("Spine", "Element_CollectionCreator", "level_4", False)] + lamp_parts)
    views["ElementCollectionHole"] = element_view(
        "ElementCollectionHole",
        {"_spineRenderer_1": ref("ElementCollectionHole/Back", "MeshRenderer"),
         "_spineRenderer_2": ref("ElementCollectionHole/Front", "MeshRenderer")},
        [spine_part("Back", "Element_CollectionHole", "breath"), spine_part("Front", "Element_CollectionHole", "breath")])
    views["ElementColorStone"] = element_view(
        "ElementColorStone", {"_stoneSprite": ref("ElementColorStone/Stone"), "_animator": ref("ElementColorStone", "Animator")},
        [sprite("Stone", "Item_ColourStone_A")], [animator("Element_ColorStone_Controller")])
    views["ElementCupHolder"] = element_view(
        "ElementCupHolder", {"_sprites_0": ref("ElementCupHolder/Cup"), "_sprites_1": ref("ElementCupHolder/Rim"),
                             "_animator": ref("ElementCupHolder", "Animator")},
        [sprite("Cup", "Item_CupHolder"), sprite("Rim", "Item_CupHolder_Rim", [0.5, 0.2])],
        [animator("Element_CupHolder_Controller")])
    views["ElementCupHolderBg"] = element_view(
        "ElementCupHolderBg", {"_animator": ref("ElementCupHolderBg", "Animator"), "MountPoint": ref("ElementCupHolderBg/Mount")},
        [{"name": "Mount", "components": []}], [animator("Element_CupHolderBg_Controller")])
    views["ElementCurtain"] = element_view(
        "ElementCurtain",
        {"_bg_Back": ref("ElementCurtain/Cloth"), "_spineParent": ref("ElementCurtain/Chain"),
         "_numCanvas": ref("ElementCurtain/Count", "Canvas"), "_countText": ref("ElementCurtain/Count/Text", "Text")},
        [sprite("Cloth", "Item_Curtain_Cloth", [0.71, 0.71]), {"name": "Chain", "components": []},
         # A world canvas at the pieces' scale: a cell is 0.71 units, its count 40 canvas pixels high.
         {"name": "Count", "transform": {"scale": [0.01, 0.01, 1]}, "components": [{"type": "Canvas"}],
          "children": [{"name": "Text", "rect": {"sizeDelta": [70, 50]},
                        "components": [{"type": "Text", "text": "0", "fontSize": 40, "alignment": "MiddleCenter",
                                        "color": "#ffffff"}]}]}])
    for kind in ("IceCake", "IceBrick", "Vine", "LevelSprite"):
        name = "Element" + kind
        first = "Item_WoodBox_1" if kind == "LevelSprite" else "Item_%s_1" % kind
        views[name] = element_view(name, {"_sprite": ref(name + "/Sprite")}, [sprite("Sprite", first)])
    for kind in ("Snow", "Honey"):
        name = "Element" + kind
        views[name] = element_view(name, {"_sprite": ref(name + "/Sprite")}, [sprite("Sprite", "Item_%s_1" % kind)])
    views["ElementHardStone"] = spine_view("ElementHardStone", "Element_HardStone", "breath_1")
    views["ElementMushroom"] = spine_view("ElementMushroom", "Element_Mushroom", "breath_up")
    views["ElementDogFood"] = spine_view("ElementDogFood", "Element_DogFood", "breath")
    views["ElementMailBox"] = spine_view("ElementMailBox", "Element_MailBox", "open_breath")
    views["ElementLamp"] = spine_view("ElementLamp", "Element_Lamp", "close_breath")
    views["ElementPoppingCandy"] = spine_view("ElementPoppingCandy", "Element_PoppingCandy", "breath_1")
    dish = {"_background": ref("ElementFruitDish/Content/Back"), "_front": ref("ElementFruitDish/Content/Front"),
            "_content": ref("ElementFruitDish/Content"), "_animator": ref("ElementFruitDish", "Animator")}
    fruits = []
    for i in range(FRUIT_DISH_FRUITS):
        dish["_itemRenderers_%d" % i] = ref("ElementFruitDish/Content/Fruit_%d" % i)
        part = sprite("Fruit_%d" % i, "Item_FruitDish_1", [0.36, 0.36])
        part["transform"] = {"position": [-0.45 + 0.3 * (i % 4), 0.2 - 0.4 * (i // 4), 0]}
        fruits.append(part)
    views["ElementFruitDish"] = element_view(
        "ElementFruitDish", dish,
        [{"name": "Content", "components": [],
          "children": [sprite("Back", "Item_FruitDish_Bg", [1.42, 1.42])] + fruits +
                      [sprite("Front", "Item_FruitDish_Front", [1.42, 0.5])]}],
        [animator("Element_FruitDish_Controller")])
    return views


# ---- Spreading, directional, container and holder elements ----

def pillar_skeleton():
    """The ice crusher's pillar: the bar hangs on its bone control_zhuzi, which "level" shakes."""
    doc = element_skeleton("Element_IceCrusher_Pillar", "Item_IceCrusher_Pillar",
                           [("breath", 1.0, ()), ("out", 0.5, ())])
    doc["bones"].append({"name": "control_zhuzi", "parent": "root", "x": 0, "y": 0})
    doc["animations"].append({"name": "level", "duration": 0.4, "bones": {"control_zhuzi": {"translate": [
        {"t": 0, "x": 0, "y": 0}, {"t": 0.2, "x": -0.03, "y": 0}, {"t": 0.4, "x": 0, "y": 0}]}}})
    return doc


def grower_and_holder_skeletons():
    docs = [element_skeleton("Element_Jam_Grow", "Item_Jam", [("spread", 0.5, ())])]
    choc = [("breath_%d" % n, 1.0, ()) for n in range(1, 6)] + [("click_%d" % n, 0.3, ()) for n in range(1, 6)]
    docs.append(element_skeleton("Element_WhiteChoc", "Item_WhiteChoc", choc + [("grow", 0.4, ()), ("spread", 0.4, ())]))
    docs.append(element_skeleton("Element_Marshmallow_Lump", "Item_Marshmallow_Lump",
                                 [("breath_lump", 1.0, ()), ("out_lump", 0.4, ()), ("click", 0.3, ())] +
                                 [("spread_" + d, 0.4, ()) for d in ("up", "down", "left", "right")]))
    docs.append(element_skeleton("Element_Marshmallow_Net", "Item_Marshmallow_Net",
                                 [("breath_net", 1.0, ()), ("in_net", 0.4, ()), ("out_net", 0.4, ())]))
    docs.append(coloured(element_skeleton("Element_Drill", "Item_Drill",
                                          [("breath", 1.0, ()), ("click", 0.3, ()), ("move_prepare", 0.4, ()),
                                           ("move", 0.3, ())]), "ABCDEF", lambda k: "Item_Drill_" + k))
    docs.append(pillar_skeleton())
    docs.append(element_skeleton("Element_JellyCake", "Item_JellyCake_Bite",
                                 [("cake_%d" % n, 0.3, ()) for n in range(1, 9)] + [("dish", 0.6, ())]))
    docs.append(element_skeleton("Element_Potion_Rack", "Item_Potion_Rack",
                                 [("breath", 1.0, ()), ("click", 0.3, ()), ("eliminate", 0.3, ()), ("out", 0.5, ())],
                                 size=BLOCK_SIZE))
    docs.append(coloured(element_skeleton("Element_Potion_Bottle", "Item_Potion_Bottle",
                                          [("breath", 1.0, ()), ("click", 0.3, ()), ("eliminate", 0.3, ())],
                                          size=BOTTLE_SIZE), "abcdef", lambda k: "Item_Potion_Bottle_" + k))
    safe = [("lv%d_breath" % n, 1.0, ()) for n in range(0, 6)]
    safe += [("lv%d_lv%d" % (n + 1, n), 0.4, ()) for n in range(0, 5)]
    safe_shows = {"lv%d_breath" % n: "Item_SafeBox_%d" % n for n in range(0, 6)}
    safe_shows.update({"lv%d_lv%d" % (n + 1, n): ("Item_SafeBox_%d" % (n + 1), "Item_SafeBox_%d" % n) for n in range(0, 5)})
    docs.append(element_skeleton("Element_SafeBox", "Item_SafeBox", safe, size=BLOCK_SIZE, shows=safe_shows))
    egg_shows = {"breath_%d" % n: "Item_Egg_%d" % n for n in (1, 2, 3)}
    egg_shows.update({"reduce_3_2": ("Item_Egg_3", "Item_Egg_2"), "reduce_2_1": ("Item_Egg_2", "Item_Egg_1"),
                      "reduce_1_0": "Item_Egg_1", "brood": "Item_Egg_1"})
    docs.append(element_skeleton("Element_Egg", "Item_Egg",
                                 [("breath_%d" % n, 1.0, ()) for n in (1, 2, 3)] +
                                 [("reduce_3_2", 0.4, ()), ("reduce_2_1", 0.4, ()), ("reduce_1_0", 0.4, ()),
                                  ("brood", 0.5, ())], shows=egg_shows))
    for half in ("Up", "Down"):
        # "level_2" takes the box from two hits to one; "level_1" breaks it and leaves nothing.
        box = "Item_IceBox_" + half
        box_shows = {"breath_1": box + "_1", "breath_2": box + "_2", "feedback_1": box + "_1",
                     "feedback_2": box + "_2", "level_2": (box + "_2", box + "_1"), "level_1": (box + "_1", None)}
        docs.append(element_skeleton("Element_IceBox_" + half, box,
                                     [("breath_1", 1.0, ()), ("breath_2", 1.0, ()), ("level_2", 0.4, ()),
                                      ("level_1", 0.4, ()), ("feedback_1", 0.3, ()), ("feedback_2", 0.3, ())],
                                     shows=box_shows))
    # The piece held in the box hangs on the lower half's control_pieces, which a feedback shakes.
    lower = docs[-1]
    lower["bones"].append({"name": "control_pieces", "parent": "root", "x": 0, "y": 0})
    for animation in lower["animations"]:
        if animation["name"].startswith("feedback"):
            animation["bones"]["control_pieces"] = {"translate": [
                {"t": 0, "x": 0, "y": 0}, {"t": 0.1, "x": 0.03, "y": 0}, {"t": 0.2, "x": -0.03, "y": 0},
                {"t": 0.3, "x": 0, "y": 0}]}
    return docs


GROWER_AND_HOLDER_CONTROLLERS = [
    controller("Element_Door_Controller", [("Ani_Door_In", 1.0, True), ("Ani_Door_Out", 1.0, True)]),
    controller("Element_JellyCake_Plate_Controller", [("Jellybomb_Anim", 0.3, False)]),
]


def jam_grow():
    return {"format": 1, "root": {"name": "spine_chess_jam", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Element_Jam_Grow", "animationName": "spread", "loop": False},
        {"type": "MeshRenderer"}]}}


# The egg's jump: a quick rise that settles at its end.
EGG_CURVE = {"curves": [{"name": "EggJump", "keys": [{"time": 0, "value": 0, "outTangent": 1.6},
                                                      {"time": 1, "value": 1, "inTangent": 0.4}]}]}


def count_canvas(name):
    # A world canvas at the pieces' scale, as the curtain's: the count 36 canvas pixels high.
    return {"name": "Count", "transform": {"position": [0, -0.22, 0], "scale": [0.01, 0.01, 1]},
            "components": [{"type": "Canvas"}],
            "children": [{"name": "Text", "rect": {"sizeDelta": [70, 50]},
                          "components": [{"type": "Text", "text": "0", "fontSize": 36, "alignment": "MiddleCenter",
                                          "color": "#ffffff"}]}]}


def grower_and_holder_views():
    views = {}
    views["ElementJam"] = element_view("ElementJam", {"_sprite": ref("ElementJam/Sprite")},
                                       [sprite("Sprite", "Item_Jam", [0.71, 0.71])])
    views["ElementWhiteChoc"] = spine_view("ElementWhiteChoc", "Element_WhiteChoc", "breath_1")
    views["ElementMarshmallow_Lump"] = spine_view("ElementMarshmallow_Lump", "Element_Marshmallow_Lump", "breath_lump")
    views["ElementMarshmallow_Net"] = spine_view("ElementMarshmallow_Net", "Element_Marshmallow_Net", "breath_net")
    views["ElementDrill"] = element_view(
        "ElementDrill",
        {"_spine": ref("ElementDrill/Spine", "SkeletonAnimation"), "_spineRenderer": ref("ElementDrill/Spine", "MeshRenderer"),
         "_numCanvas": ref("ElementDrill/Count", "Canvas"), "_countText": ref("ElementDrill/Count/Text", "Text")},
        [spine_part("Spine", "Element_Drill", "breath"), count_canvas("ElementDrill")])
    views["ElementFence"] = element_view("ElementFence", {"_sprite": ref("ElementFence/Sprite")},
                                         [sprite("Sprite", "Item_Fence_1", [0.12, 0.71])])
    views["ElementTransmit"] = element_view(
        "ElementTransmit", {"_sprite": ref("ElementTransmit/Sprite"), "_animator": ref("ElementTransmit", "Animator")},
        [sprite("Sprite", "Item_Transmit_Door", [0.71, 0.2])], [animator("Element_Door_Controller")])
    pillars = {}
    children = []
    for i, side in enumerate(("Left", "Right", "Top", "Down")):
        pillars["_spineList_%d" % i] = ref("ElementIceCrusher/Pillar_" + side, "SkeletonAnimation")
        pillars["_spineRenderList_%d" % i] = ref("ElementIceCrusher/Pillar_" + side, "MeshRenderer")
        children.append(spine_part("Pillar_" + side, "Element_IceCrusher_Pillar", "breath", False))
    pillars["_iceSprite_1"] = ref("ElementIceCrusher/IceBar/Body")
    pillars["_iceSprite_2"] = ref("ElementIceCrusher/IceBar/End")
    children.append({"name": "IceBar", "components": [
        {"type": "BoneFollower", "boneName": "control_zhuzi", "followRotation": False,
         "skeletonAnimation": ref("ElementIceCrusher/Pillar_Left")}],
        "children": [sprite("Body", "Item_IceCrusher_Ice", [0.0, 0.71]), sprite("End", "Item_IceCrusher_Ice_End", [0.5, 0.71])]})
    views["ElementIceCrusher"] = element_view("ElementIceCrusher", pillars, children)
    pieces = []
    for i in range(8):
        corner = i // 2  # right-top, left-top, left-bottom, right-bottom
        x = 0.3 if corner in (0, 3) else -0.3
        y = 0.3 if corner in (0, 1) else -0.3
        inner = 0.5 if i % 2 else 1.0
        part = sprite("Piece_%d" % i, "Item_JellyCake_Piece", [0.5 * inner, 0.5 * inner])
        part["transform"] = {"position": [x * inner, y * inner, 0]}
        pieces.append(part)
    views["ElementJellyCake"] = element_view(
        "ElementJellyCake",
        {"_bgAnimator": ref("ElementJellyCake/Plate", "Animator"), "_piecesParent": ref("ElementJellyCake/Pieces"),
         "_sprites_0": ref("ElementJellyCake/Plate"), "_sprites_1": ref("ElementJellyCake/Cake"),
         "_spine": ref("ElementJellyCake/Spine", "SkeletonAnimation"),
         "_spineRenderer": ref("ElementJellyCake/Spine", "MeshRenderer")},
        [dict(sprite("Plate", "Item_JellyCake_Plate", [1.42, 1.42]), transform={"position": [0, 0, 2]}),
         sprite("Cake", "Item_JellyCake", [1.3, 1.3]), {"name": "Pieces", "components": [], "children": pieces},
         spine_part("Spine", "Element_JellyCake", "dish", False)])
    views["ElementJellyCake"]["root"]["children"][0]["components"].append(
        {"type": "Animator", "controller": "Element_JellyCake_Plate_Controller"})
    bottles = {"_background": ref("ElementPotion/Rack", "SkeletonAnimation"),
               "_backgroundRenderer": ref("ElementPotion/Rack", "MeshRenderer")}
    children = [spine_part("Rack", "Element_Potion_Rack", "breath")]
    for i in range(4):
        bottles["_potionList_%d" % i] = ref("ElementPotion/Bottle_%d" % i, "SkeletonAnimation")
        bottles["_bottleRenderers_%d" % i] = ref("ElementPotion/Bottle_%d" % i, "MeshRenderer")
        bottles["_potionPosList_%d" % i] = ref("ElementPotion/Bottle_%d" % i)
        part = spine_part("Bottle_%d" % i, "Element_Potion_Bottle", "breath")
        part["transform"] = {"position": [-0.45 + 0.3 * i, 0.05, 0]}
        children.append(part)
    views["ElementPotion"] = element_view("ElementPotion", bottles, children)
    views["ElementSafeBox"] = spine_view("ElementSafeBox", "Element_SafeBox", "lv5_breath")
    egg = spine_view("ElementEgg", "Element_Egg", "breath_3")
    egg["root"]["components"].insert(0, {"type": "SelfAnimationCurve", "data": EGG_CURVE})
    # The frost over a frozen egg: off until the engine freezes it.
    frost = sprite("Frost", "Item_Egg_Frost")
    frost["active"] = False
    egg["root"]["children"].append(frost)
    egg["root"]["components"][-1]["_frost"] = ref("ElementEgg/Frost")
    views["ElementEgg"] = egg
    views["ElementIceBox"] = element_view(
        "ElementIceBox",
        {"_upSpine": ref("ElementIceBox/Up", "SkeletonAnimation"), "_upRenderer": ref("ElementIceBox/Up", "MeshRenderer"),
         "_downSpine": ref("ElementIceBox/Down", "SkeletonAnimation"),
         "_downRenderer": ref("ElementIceBox/Down", "MeshRenderer")},
        [spine_part("Down", "Element_IceBox_Down", "breath_2"), spine_part("Up", "Element_IceBox_Up", "breath_2")])
    return views


def glove():
    return {"format": 1, "root": {"name": "spine_chess_glove", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Piece_Glove", "animationName": "in", "loop": False},
        {"type": "MeshRenderer"}]}}


def sprite_view(view):
    return {"format": 1, "root": {
        "name": view,
        "components": [{"type": "SpriteRenderer"}, {"type": view, "_sprite": {"ref": view}}]}}


# ---- Activity counters and the win-streak plane ----

COUNTER_CONTROLLER = controller("Battle_Counter_Controller", [
    ("idle", 1.0, True), ("BattleCollectitem_Ani", 1.0, False), ("BattleAnHourPK_ani_in", 0.25, False),
    ("BattleAnHourPK_ani_breath", 0.6, True), ("BattleAnHourPK_ani_out", 0.25, False)])


def number(name, text_field):
    """A world canvas with its number text; its sorting order is set when the widget starts."""
    return {"name": name, "transform": {"position": [0.55, 0, 0], "scale": [0.01, 0.01, 1]},
            "components": [{"type": "Canvas", "overrideSorting": True}], "children": [
        {"name": "Text", "rect": {"sizeDelta": [120, 50]},
         "components": [{"type": "Text", "text": "+0", "fontSize": 40, "alignment": "MiddleLeft",
                         "color": "#ffffff"}]}]}


def counter(name, icon_field, canvas_field, text_field, anim_field, icon_sprite, anim_child=None):
    view = {"type": name, icon_field: ref(name + "/Icon"), canvas_field: ref(name + "/Num"),
            text_field: ref(name + "/Num/Text")}
    components = [view]
    children = [sprite("Icon", icon_sprite, [0.5, 0.5]), number("Num", text_field)]
    if anim_child:
        view[anim_field] = ref(name + "/" + anim_child, "Animator")
        children.append({"name": anim_child, "components": [animator(COUNTER_CONTROLLER["name"])]})
    else:
        view[anim_field] = ref(name, "Animator")
        components.append(animator(COUNTER_CONTROLLER["name"]))
    return {"format": 1, "root": {"name": name, "components": components, "children": children}}


def plane():
    icons = [sprite("icon_%d" % i, sprite_name, [0.7, 0.7])
             for i, sprite_name in enumerate(["prop_bomb_big", "prop_line_big", "prop_clear_big"])]
    return {"format": 1, "root": {"name": "PlaneSprite", "active": False, "components": [
        {"type": "SpriteRenderer", "sprite": "plane_body", "size": [2.4, 1.2]}, {"type": "PlaneSprite"}],
        "children": [{"name": "awardPar", "children": icons}, {"name": "fxPar"}]}}


def cross():
    """The cross booster's own object: a skeleton and a burst it plays after its first frame."""
    return {"format": 1, "root": {"name": "spine_chess_shizixiao", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Battle_Skeleton", "animationName": "play", "loop": False}],
        "children": [{"name": "Burst", "components": [
            {"type": "ParticleSystem", "duration": 1.0, "loop": False, "startLifetime": 0.4, "playOnAwake": False},
            {"type": "ParticleSystemRenderer"}]}]}}


def counter_art():
    """name -> PNG: the collection items, the PK icon, the plane and its three prop icons."""
    red = (224, 60, 60, 255)
    rim = (255, 255, 255, 255)
    disc = lambda r: (lambda x, y: x * x + y * y <= r * r)
    fish = art.polygon([(-0.8, 0.0), (0.2, -0.45), (0.6, -0.1), (0.9, -0.4), (0.9, 0.4), (0.6, 0.1), (0.2, 0.45)])
    return {
        "sj_battle_qizi_r": art.raster(48, [(disc(0.9), rim), (disc(0.75), red)]),
        "sj_battle_qizi_r_new": art.raster(48, [(disc(0.9), rim), (art.polygon(art.star(0.8, 0.4)), red)]),
        "sj_battle_qizi_p": art.raster(48, [(disc(0.9), (90, 200, 230, 255)), (fish, (255, 140, 60, 255))]),
        "sj_battle_pk": art.raster(48, [(art.polygon(art.regular(6, 0.9, 0.0)), (250, 200, 60, 255)),
                                        (disc(0.4), (200, 60, 40, 255))]),
        "plane_body": art.raster(96, [(art.polygon([(-0.95, -0.1), (0.6, -0.2), (0.95, 0.0), (0.6, 0.2),
                                                    (-0.95, 0.1)]), (235, 235, 245, 255)),
                                      (art.polygon([(-0.1, -0.9), (0.2, -0.9), (0.1, 0.9), (-0.2, 0.9)]),
                                       (90, 140, 230, 255))]),
        "prop_bomb_big": art.raster(64, [(disc(0.8), (40, 40, 50, 255)), (disc(0.25), (255, 180, 60, 255))]),
        "prop_line_big": art.raster(64, [(lambda x, y: abs(y) <= 0.3 and abs(x) <= 0.85, (70, 150, 240, 255))]),
        "prop_clear_big": art.raster(64, [(disc(0.8), (200, 90, 230, 255)), (disc(0.5), (255, 255, 255, 255))]),
        "prop_clear_big_new": art.raster(64, [(art.polygon(art.star(0.85, 0.4)), (200, 90, 230, 255))]),
    }


def target_icons():
    """name -> PNG: the mission target icons the counters and the level start show, one flat mark per
    mission kind (the bear in honey and the lamp share their element's art, drawn with the board)."""
    A = art.SHAPES["A"]
    box = art.box
    ring = art.ring_of
    tri = art.polygon(art.regular(3, 0.85, -math.pi / 2))
    out = {}
    for letter in LETTERS:
        out["target_icon_qizi_" + letter] = art.piece(letter, False)
        out["target_icon_qizi_%s_new" % letter] = art.piece(letter, True)
    marks = {  # name: layers of (shape, colour)
        "target_icon_chocolate": [(box(0.8, 0.8), (110, 60, 30)), (box(0.8, 0.08), (235, 225, 200))],
        "target_icon_chocolate_dark": [(box(0.8, 0.8), (90, 50, 25)), (box(0.5, 0.5), (130, 80, 45))],
        "target_icon_chocolate_white": [(box(0.8, 0.8), (240, 230, 205)), (box(0.5, 0.5), (225, 210, 180))],
        "target_icon_collectA": [(A, (250, 200, 60)), (art.scaled(A, 0.5), (255, 240, 160))],
        "target_icon_collectB": [(art.SHAPES["D"], (120, 200, 90)), (art.scaled(art.SHAPES["D"], 0.5), (200, 240, 170))],
        "target_icon_ice_cube": [(box(0.75, 0.75), (170, 220, 250)), (box(0.5, 0.5), (220, 245, 255))],
        "target_icon_snow": [(A, (245, 250, 255)), (box(0.08, 0.6), (170, 200, 230)), (box(0.6, 0.08), (170, 200, 230))],
        "target_icon_color_stone": [(art.SHAPES["E"], (150, 150, 165)), (art.scaled(art.SHAPES["E"], 0.5), (240, 120, 200))],
        "target_icon_bear_bottom_ice": [(box(0.6, 0.85), (150, 100, 60)), (art.scaled(A, 0.35), (230, 200, 160))],
        "target_icon_jam": [(A, (200, 40, 90)), (art.scaled(A, 0.45), (240, 110, 150))],
        "target_icon_marshmallow": [(A, (250, 200, 220)), (art.scaled(A, 0.5), (255, 235, 245))],
        "target_PoppingCandy": [(art.polygon(art.star(0.85, 0.45)), (250, 120, 60)), (art.scaled(A, 0.3), (255, 230, 120))],
        "target_icon_hard_stone": [(art.SHAPES["E"], (110, 110, 120)), (art.scaled(art.SHAPES["E"], 0.55), (150, 150, 160))],
        "target_icon_liquorice": [(A, (40, 30, 40)), (ring(A, 0.45, 0.6), (200, 60, 120))],
        "target_icon_walnut": [(art.scaled(A, 0.9), (160, 110, 60)), (box(0.05, 0.7), (100, 65, 30))],
        "target_icon_fruit_dish": [(box(0.85, 0.25), (230, 230, 240)), (art.scaled(A, 0.4), (240, 70, 60))],
        "target_icon_bubble": [(ring(A, 0.75, 1.0), (120, 200, 250)), (art.scaled(A, 0.75), (200, 235, 255))],
        "target_icon_cat": [(A, (240, 160, 60)), (art.polygon([(-0.7, -0.3), (-0.4, -0.95), (-0.1, -0.5)]), (240, 160, 60)),
                            (art.polygon([(0.7, -0.3), (0.4, -0.95), (0.1, -0.5)]), (240, 160, 60))],
        "target_icon_bread": [(box(0.8, 0.5), (220, 160, 80)), (box(0.6, 0.3), (245, 215, 150))],
        "target_ssh": [(art.polygon([(-0.85, 0.6), (0.0, -0.8), (0.85, 0.6)]), (250, 180, 200)), (art.scaled(A, 0.25), (255, 255, 255))],
        "target_SafeBox": [(box(0.8, 0.8), (110, 115, 125)), (A, (160, 165, 175)), (art.scaled(A, 0.3), (80, 85, 95))],
        "target_potion": [(box(0.35, 0.85), (200, 220, 240)), (box(0.3, 0.45), (120, 200, 120))],
        "target_icon_cup_holder": [(tri, (150, 200, 230)), (art.scaled(tri, 0.5), (230, 245, 255))],
        "target_icon_bowling_1": [(A, (40, 40, 60)), (art.scaled(A, 0.2), (160, 160, 190))],
        "target_icon_butter": [(box(0.8, 0.5), (250, 225, 120)), (box(0.6, 0.3), (255, 240, 170))],
        "target_icon_ceramictile": [(box(0.8, 0.8), (90, 150, 200)), (art.SHAPES["D"], (230, 240, 250))],
        "target_icon_bee": [(art.scaled(A, 0.8), (250, 200, 40)), (box(0.65, 0.1), (40, 30, 20))],
        "target_icon_dice": [(box(0.75, 0.75), (250, 250, 245)), (art.scaled(A, 0.2), (220, 60, 60))],
        "target_icon_icicle": [(art.polygon([(-0.5, -0.85), (0.5, -0.85), (0.0, 0.9)]), (190, 230, 255))],
        "target_icon_wood_box": [(box(0.8, 0.8), (160, 110, 60)), (box(0.62, 0.62), (200, 150, 90)),
                                 (box(0.62, 0.08), (120, 80, 40)), (box(0.08, 0.62), (120, 80, 40))],
    }
    for name, layers in marks.items():
        out[name] = art.raster(64, [(shape, art.solid(rgb)) for shape, rgb in layers])
    # A liquorice named by its kind alone (a flight, a counter): the whole piece, its three rings.
    rings = [(art.scaled(A, 1.0), (40, 30, 40, 255))]
    rings += [((lambda r: lambda x, y: r - 0.06 <= math.hypot(x, y) <= r)(0.62 - 0.2 * k), (200, 60, 120, 255))
              for k in range(3)]
    out["Pieces_Liquorice"] = art.raster(art.PIECE, rings)
    return out


def tone_wav(notes, wave):
    samples = []
    for frequency, seconds in notes:
        count = int(SAMPLE_RATE * seconds)
        fade = max(1, count // 8)  # soft ends, so no click
        for i in range(count):
            phase = math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)
            value = phase if wave == "sine" else (1.0 if phase >= 0 else -1.0) * 0.6
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            samples.append(int(round(value * envelope * 12000)))
    return art.wav(samples, SAMPLE_RATE)


def write(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def text(doc):
    return json.dumps(doc, indent=1) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    parser.add_argument("--def", dest="def_file", default=os.path.join(here, "..", "battle", "BattleObjectType.def"))
    args = parser.parse_args()
    with open(args.def_file, encoding="utf-8") as f:
        def_text = f.read()
    out = os.path.join(args.assets, "battle")
    for _, _, asset in rows(def_text, "M3_PARTICLE"):
        write(os.path.join(out, "particles", asset + ".tmpl.json"), text(particle(asset)))
    for _, _, asset in rows(def_text, "M3_SPINE"):
        if asset in ("spine_chess_glove", "spine_chess_jam") or asset.startswith("spine_chess_curtain_"):
            continue  # their own skeletons, below
        write(os.path.join(out, "skeletons", asset + ".tmpl.json"), text(spine(asset)))
    write(os.path.join(out, "skeletons", "Battle_Skeleton.skel.json"), text(SKELETON))
    for name, doc in piece_views().items():
        write(os.path.join(out, "views", name + ".tmpl.json"), text(doc))
    for doc in CONTROLLERS:
        write(os.path.join(out, "views", doc["name"] + ".json"), text(doc))
    for doc in skeletons():
        write(os.path.join(out, "skeletons", doc["name"] + ".skel.json"), text(doc))
    write(os.path.join(out, "skeletons", "spine_chess_glove.tmpl.json"), text(glove()))
    for name, doc in element_views().items():
        write(os.path.join(out, "views", name + ".tmpl.json"), text(doc))
    for doc in ELEMENT_CONTROLLERS:
        write(os.path.join(out, "views", doc["name"] + ".json"), text(doc))
    for doc in element_skeletons():
        write(os.path.join(out, "skeletons", doc["name"] + ".skel.json"), text(doc))
    for height in range(2, 10):
        write(os.path.join(out, "skeletons", "spine_chess_curtain_%d.tmpl.json" % height), text(curtain_chain(height)))
    for name, doc in grower_and_holder_views().items():
        write(os.path.join(out, "views", name + ".tmpl.json"), text(doc))
    for doc in GROWER_AND_HOLDER_CONTROLLERS:
        write(os.path.join(out, "views", doc["name"] + ".json"), text(doc))
    for doc in grower_and_holder_skeletons():
        write(os.path.join(out, "skeletons", doc["name"] + ".skel.json"), text(doc))
    write(os.path.join(out, "skeletons", "spine_chess_jam.tmpl.json"), text(jam_grow()))
    for view in SPRITE_VIEWS:
        write(os.path.join(out, "views", view + ".tmpl.json"), text(sprite_view(view)))
    counters = {
        "BattleCollectItem": counter("BattleCollectItem", "_collectIcon", "_numCanvas", "_collectNum", "_animator",
                                     "sj_battle_qizi_r"),
        "BattleAnHourPKItem": counter("BattleAnHourPKItem", "_icon", "_numCanvas", "_txt_Num", "_animator",
                                      "sj_battle_pk"),
        "BattleAnHourPK": counter("BattleAnHourPK", "_icon", "_numCanvas", "_num", "_ani", "sj_battle_pk", "Ani"),
        "PlaneSprite": plane(),
    }
    for name, doc in counters.items():
        write(os.path.join(out, "views", name + ".tmpl.json"), text(doc))
    write(os.path.join(out, "views", COUNTER_CONTROLLER["name"] + ".json"), text(COUNTER_CONTROLLER))
    write(os.path.join(out, "skeletons", "spine_chess_shizixiao.tmpl.json"), text(cross()))
    for name, data in counter_art().items():
        write(os.path.join(out, "sprites", name + ".png"), data)
    for name, data in target_icons().items():
        write(os.path.join(out, "sprites", name + ".png"), data)
    for name, notes, wave in SOUNDS:
        write(os.path.join(out, "sounds", name + ".wav"), tone_wav(notes, wave))
    write(os.path.join(out, "BattleSoundsConfig.json"), json.dumps([name for name, _, _ in SOUNDS]) + "\n")


if __name__ == "__main__":
    main()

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
]

LOOPING = ("notice", "frame", "shine", "target", "choosen")  # names of effects that stay until taken back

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


def skeleton(name, sprite, animations, events=("start",)):
    return {"name": name, "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
            "slots": [{"name": "body", "bone": "body", "sprite": sprite, "width": PIECE_SIZE[0],
                       "height": PIECE_SIZE[1], "color": [1, 1, 1, 1]}],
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


def glove():
    return {"format": 1, "root": {"name": "spine_chess_glove", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Piece_Glove", "animationName": "in", "loop": False},
        {"type": "MeshRenderer"}]}}


def sprite_view(view):
    return {"format": 1, "root": {
        "name": view,
        "components": [{"type": "SpriteRenderer"}, {"type": view, "_sprite": {"ref": view}}]}}


def tone_wav(notes, wave):
    samples = bytearray()
    for frequency, seconds in notes:
        count = int(SAMPLE_RATE * seconds)
        fade = max(1, count // 8)  # soft ends, so no click
        for i in range(count):
            phase = math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)
            value = phase if wave == "sine" else (1.0 if phase >= 0 else -1.0) * 0.6
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            samples += struct.pack("<h", int(round(value * envelope * 12000)))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(samples))
    return header + bytes(samples)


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
        if asset == "spine_chess_glove":
            continue  # its own skeleton, below
        write(os.path.join(out, "skeletons", asset + ".tmpl.json"), text(spine(asset)))
    write(os.path.join(out, "skeletons", "Battle_Skeleton.skel.json"), text(SKELETON))
    for name, doc in piece_views().items():
        write(os.path.join(out, "views", name + ".tmpl.json"), text(doc))
    for doc in CONTROLLERS:
        write(os.path.join(out, "views", doc["name"] + ".json"), text(doc))
    for doc in skeletons():
        write(os.path.join(out, "skeletons", doc["name"] + ".skel.json"), text(doc))
    write(os.path.join(out, "skeletons", "spine_chess_glove.tmpl.json"), text(glove()))
    for view in SPRITE_VIEWS:
        write(os.path.join(out, "views", view + ".tmpl.json"), text(sprite_view(view)))
    for name, notes, wave in SOUNDS:
        write(os.path.join(out, "sounds", name + ".wav"), tone_wav(notes, wave))
    write(os.path.join(out, "BattleSoundsConfig.json"), json.dumps([name for name, _, _ in SOUNDS]) + "\n")


if __name__ == "__main__":
    main()

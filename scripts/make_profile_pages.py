#!/usr/bin/env python3
"""Writes the profile pages' templates under assets/ui/templates/ (the three head widgets), the sprites
they name under assets/ui/sprites/ and their language rows. Plain authored shapes and colours; the
same bytes on every run."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_banners as mb  # noqa: E402  (the shared template helpers)

node, rect, image, text, widget = mb.node, mb.rect, mb.image, mb.text, mb.widget
WHITE, CLEAR, BROWN = mb.WHITE, mb.CLEAR, mb.BROWN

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


def write_sprites():
    sprites = {
        "set_face_k_1": (mb.panel(HEAD, HEAD, 76, "#b8f0a0", "#46b83a", "#1f7a1a", edge_width=12, fill_alpha=0)[0], None),
        "com_red_dot": disc(44, "#e53935", "#ffffff"),
        "com_tick": disc(52, "#43a047", "#ffffff", tick_mark),
        "com_lock": lock_picture(),
    }
    for name, drawn in sprites.items():
        mb.write_look_sprite(name, drawn)


LANGUAGE_ROWS = []


def main():
    templates = {
        "Sol_Prop_Head": sol_prop_head(),
        "Sol_Prop_Head_Information": sol_prop_head_information(),
        "Sol_Prop_Head_Settings": sol_prop_head_settings(),
    }
    for name, value in templates.items():
        mb.write_json("ui/templates", name + ".tmpl.json", value)
    write_sprites()
    mb.LANGUAGE_ROWS = LANGUAGE_ROWS
    mb.add_language_rows()


if __name__ == "__main__":
    main()

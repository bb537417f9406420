#!/usr/bin/env python3
"""Writes the board's own art under assets/battle/: the chapter backgrounds (1440 x 2335), the tile
corners and fill "board_new_tile_1".."16", the selection ring, the idle-effect frames, the neutral
stand-in sprite and the tutorial's "ClippingNode" template. Plain authored shapes; the same bytes on
every run (no dates, fixed compression)."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "battle")
SPRITES = os.path.join(ROOT, "sprites")
BOARD = os.path.join(ROOT, "board")

TILE = 71  # pixels of one cell at 100 pixels per world unit (0.71 units)
BORDER = 8  # the frame the corner pieces draw around the board
WIDTH, HEIGHT = 1440, 2335  # the chapter backgrounds


def png(width, height, rows, alpha):
    """rows: a list of bytes, one per image row from the top, RGB or RGBA."""
    raw = b"".join(b"\x00" + row for row in rows)
    colour = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as old:
            if old.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as out:
        out.write(data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def background(top, bottom, stripe):
    """A vertical gradient crossed by soft diagonal bands."""
    width, height = WIDTH, HEIGHT
    period = 180
    rows = []
    for y in range(height):
        base = mix(top, bottom, y / (height - 1)) + (255,)
        light = mix(base[:3], stripe, 0.18) + (255,)
        pattern = bytes(base) * (period // 2) + bytes(light) * (period // 2)
        shift = (y * 3 // 2) % period
        line = (pattern * (width // period + 2))[shift * 4:(shift + width) * 4]
        rows.append(line)
    return png(width, height, rows, True)


def rgba_image(size, pixel):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))
    return png(size, size, rows, True)


def corner(index):
    """The corner where four cells meet: each present cell's quarter, grown by the border."""
    size = TILE + 2 * BORDER
    half = size / 2.0
    frame = (236, 214, 170, 255)
    clear = (0, 0, 0, 0)

    def pixel(x, y):
        left = x < half
        upper = y < half  # image rows run from the top
        bit = (1 if left else 2) if upper else (4 if left else 8)
        return frame if index & bit else clear

    return rgba_image(size, pixel)


def fill():
    body = (72, 54, 96, 200)
    edge = (98, 76, 128, 220)

    def pixel(x, y):
        inner = 2 <= x < TILE - 2 and 2 <= y < TILE - 2
        return body if inner else edge

    return rgba_image(TILE, pixel)


def ring(size, colour, width):
    centre = (size - 1) / 2.0
    outer = size / 2.0 - 1

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        return colour if outer - width <= d <= outer else (0, 0, 0, 0)

    return rgba_image(size, pixel)


def disc(size, colour, glow):
    centre = (size - 1) / 2.0
    radius = size / 2.0 - 1

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre) / radius
        if d > 1.0:
            return (0, 0, 0, 0)
        return colour[:3] + (int(colour[3] * (1.0 - glow * d)),)

    return rgba_image(size, pixel)


def bar(width, height, alpha):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            edge = min(x, width - 1 - x) / (width / 2.0)
            row += bytes((255, 255, 230, int(alpha * edge)))
        rows.append(bytes(row))
    return png(width, height, rows, True)


CLIPPING_NODE = {
    "format": 1,
    "root": {
        "name": "ClippingNode",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
        "components": [{"type": "Canvas"}],
        "children": [{
            "name": "StencilNode",
            "children": [{
                "name": "StencilImage",
                "rect": {"sizeDelta": [TILE, TILE]},
                "components": [{"type": "Image", "color": [1, 1, 1, 0.35]}],
            }],
        }],
    },
}


def main():
    chapters = {
        "battle_bg_1": ((120, 190, 230), (40, 90, 150), (255, 255, 255)),
        "battle_bg_2": ((240, 190, 130), (170, 80, 70), (255, 240, 210)),
        "battle_bg_3": ((150, 210, 140), (40, 110, 80), (240, 255, 220)),
        "vague_bg_1": ((90, 80, 140), (30, 25, 60), (200, 180, 255)),
    }
    for name, (top, bottom, stripe) in chapters.items():
        write(os.path.join(SPRITES, name + ".png"), background(top, bottom, stripe))
    for index in range(1, 16):
        write(os.path.join(SPRITES, "board_new_tile_%d.png" % index), corner(index))
    write(os.path.join(SPRITES, "board_new_tile_16.png"), fill())
    write(os.path.join(SPRITES, "battle_qizi_select.png"), ring(TILE + 6, (255, 250, 200, 255), 5))
    write(os.path.join(SPRITES, "battle_neutral.png"), disc(60, (210, 210, 220, 255), 0.35))
    for frame in range(30):
        glow = 0.5 + 0.5 * math.sin(frame / 30.0 * 2 * math.pi)
        write(os.path.join(SPRITES, "spine_chess_color-breath_%02d.png" % frame),
              disc(64, (255, 255, 255, int(80 + 120 * glow)), 0.9))
    for frame in range(11):
        write(os.path.join(SPRITES, "Effect_Vertical_%d.png" % frame), bar(16, 64, 60 + 18 * frame))
    write(os.path.join(BOARD, "ClippingNode.tmpl.json"),
          (json.dumps(CLIPPING_NODE, indent=1, sort_keys=False) + "\n").encode())


if __name__ == "__main__":
    main()

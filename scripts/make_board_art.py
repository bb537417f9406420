#!/usr/bin/env python3
"""Writes the board's own art under assets/battle/: the chapter backgrounds (1440 x 2335), the tile
corners and fill "board_new_tile_1".."16", the selection ring, the idle-effect frames, the neutral
stand-in sprite, the pieces (six colours in six shapes, with glow, outline and "_new" art), the
special pieces, gifts, chameleons, dice, coins, fish and fly sprites, and the tutorial's
"ClippingNode" template. Plain authored shapes; the same bytes on every run (no dates, fixed
compression)."""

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


def wav(samples, rate=22050):
    """A mono 16-bit WAV file of the given sample values."""
    data = b"".join(struct.pack("<h", value) for value in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + b"data" + struct.pack("<I", len(data)) + data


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


# ---- Piece art: each colour its own shape, so the board reads without colour ----

PIECE = 64   # pixels of a piece sprite (0.64 units)
HALO = 84    # glow and outline sprites, a little larger than the piece
SAMPLES = 3  # per pixel side, for soft edges

COLOURS = {
    "A": (224, 60, 60),    # red circle
    "B": (242, 196, 40),   # yellow square
    "C": (70, 186, 80),    # green triangle
    "D": (60, 120, 228),   # blue diamond
    "E": (160, 80, 210),   # purple hexagon
    "F": (245, 135, 40),   # orange star
}


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def regular(count, radius, turn):
    return [(radius * math.cos(turn + 2 * math.pi * k / count), radius * math.sin(turn + 2 * math.pi * k / count))
            for k in range(count)]


def star(radius, inner):
    points = []
    for k in range(10):
        r = radius if k % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * k / 5
        points.append((r * math.cos(a), r * math.sin(a)))
    return points


# Shapes in a unit square, y downwards, each filling about the same area.
SHAPES = {
    "A": lambda x, y: x * x + y * y <= 0.80 ** 2,
    "B": lambda x, y: max(abs(x), abs(y)) <= 0.70,
    "C": polygon([(0.0, -0.86), (0.86, 0.68), (-0.86, 0.68)]),
    "D": lambda x, y: abs(x) + abs(y) <= 0.92,
    "E": polygon(regular(6, 0.84, 0.0)),
    "F": polygon(star(0.92, 0.44)),
}


def scaled(shape, factor):
    return lambda x, y: shape(x / factor, y / factor)


def raster(size, layers, extent=1.0):
    """layers: (inside(x, y), (r, g, b, a)) drawn in order over a clear square; x and y run over
    [-extent, extent]. Supersampled, so edges are soft and the bytes the same on every run."""
    rows = []
    step = 2.0 * extent / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = -extent + (px * SAMPLES + sx + 0.5) * step
                    y = -extent + (py * SAMPLES + sy + 0.5) * step
                    colour = (0, 0, 0, 0)
                    for inside, paint in layers:
                        if inside(x, y):
                            colour = over(colour, paint)
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0.0:
                row += bytes((0, 0, 0, 0))
            else:
                row += bytes((int(round(acc[0] / acc[3])), int(round(acc[1] / acc[3])), int(round(acc[2] / acc[3])),
                              int(round(alpha * 255))))
        rows.append(bytes(row))
    return png(size, size, rows, True)


def over(under, paint):
    a = paint[3] / 255.0
    b = under[3] / 255.0
    out = a + b * (1 - a)
    if out <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round((paint[i] * a + under[i] * b * (1 - a)) / out)) for i in range(3)) + (int(round(out * 255)),)


def lighter(rgb, t):
    return tuple(int(round(c + (255 - c) * t)) for c in rgb)


def darker(rgb, t):
    return tuple(int(round(c * (1 - t))) for c in rgb)


def solid(rgb, alpha=255):
    return tuple(rgb) + (alpha,)


def ring_of(shape, inner, outer):
    grown = scaled(shape, outer)
    shrunk = scaled(shape, inner)
    return lambda x, y: grown(x, y) and not shrunk(x, y)


def piece(letter, new):
    shape, rgb = SHAPES[letter], COLOURS[letter]
    layers = [(shape, solid(darker(rgb, 0.35))), (scaled(shape, 0.86), solid(rgb))]
    if new:  # the new art: a bright core and a shine
        layers.append((scaled(shape, 0.45), solid(lighter(rgb, 0.55))))
        layers.append((lambda x, y: (x + 0.3) ** 2 + (y + 0.35) ** 2 <= 0.12 ** 2, (255, 255, 255, 220)))
    else:
        layers.append((lambda x, y: (x + 0.25) ** 2 + (y + 0.3) ** 2 <= 0.16 ** 2, (255, 255, 255, 160)))
    return raster(PIECE, layers)


def glow(shape, rgb):
    halo = [(scaled(shape, 1.0 + 0.06 * k), solid(lighter(rgb, 0.5), 40)) for k in range(6, 0, -1)]
    return raster(HALO, halo, extent=1.3)


def outline(shape, rgb=(255, 255, 255)):
    return raster(HALO, [(ring_of(shape, 1.02, 1.16), solid(rgb, 235))], extent=1.3)


def gift(letter):
    rgb = COLOURS[letter]
    box = lambda x, y: max(abs(x), abs(y + 0.05)) <= 0.74
    ribbon = lambda x, y: box(x, y) and (abs(x) <= 0.12 or abs(y + 0.05) <= 0.12)
    bow = lambda x, y: ((x + 0.2) ** 2 + (y + 0.82) ** 2 <= 0.16 ** 2) or ((x - 0.2) ** 2 + (y + 0.82) ** 2 <= 0.16 ** 2)
    emblem = scaled(SHAPES[letter], 0.3)
    return raster(PIECE, [(box, solid(darker(rgb, 0.2))), (ribbon, (250, 240, 220, 255)), (bow, (250, 240, 220, 255)),
                          (emblem, solid(lighter(rgb, 0.35)))])


def chameleon(letter):
    shape, rgb = SHAPES[letter], COLOURS[letter]
    eye = lambda cx: (lambda x, y: (x - cx) ** 2 + (y + 0.12) ** 2 <= 0.2 ** 2)
    pupil = lambda cx: (lambda x, y: (x - cx) ** 2 + (y + 0.1) ** 2 <= 0.09 ** 2)
    curl = lambda x, y: 0.18 ** 2 <= x * x + (y - 0.38) ** 2 <= 0.28 ** 2 and y > 0.38
    return raster(PIECE, [(shape, solid(darker(rgb, 0.3))), (scaled(shape, 0.84), solid(lighter(rgb, 0.15))),
                          (curl, solid(darker(rgb, 0.45))),
                          (eye(-0.3), (255, 255, 255, 255)), (eye(0.3), (255, 255, 255, 255)),
                          (pupil(-0.3), (20, 20, 20, 255)), (pupil(0.3), (20, 20, 20, 255))])


def dice(letter, pips):
    rgb = COLOURS[letter]
    body = lambda x, y: max(abs(x), abs(y)) <= 0.78 and not (abs(x) > 0.58 and abs(y) > 0.58 and
                                                             (abs(x) - 0.58) ** 2 + (abs(y) - 0.58) ** 2 > 0.2 ** 2)
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
             6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[pips]
    layers = [(body, solid(darker(rgb, 0.35))), (scaled(body, 0.9), (250, 250, 245, 255))]
    for sx, sy in spots:
        layers.append(((lambda cx, cy: lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= 0.13 ** 2)(sx * 0.4, sy * 0.4),
                       solid(rgb)))
    return raster(PIECE, layers)


def special_sprites():
    out = {}
    disc_at = lambda cx, cy, r: (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)
    out["Effect_Bomb"] = raster(PIECE, [(disc_at(0, 0.1, 0.72), (40, 40, 52, 255)), (disc_at(-0.25, -0.15, 0.16), (140, 140, 160, 255)),
                                        (lambda x, y: abs(x - 0.35) <= 0.1 and -0.85 <= y <= -0.45, (170, 120, 70, 255))])
    out["Effect_Bomb_Fireworks"] = raster(PIECE, [(polygon(star(0.5, 0.2)), (255, 230, 90, 255))])
    for name, core in (("Effect_Color", 0.32), ("Effect_Color_new", 0.45)):
        letters = list(COLOURS)
        def sector(k):
            return lambda x, y: x * x + y * y <= 0.82 ** 2 and int(((math.atan2(y, x) + math.pi) / (2 * math.pi)) * 6) % 6 == k
        layers = [(sector(k), solid(COLOURS[letters[k]])) for k in range(6)]
        layers.append((disc_at(0, 0, core), (255, 255, 255, 255)))
        out[name] = raster(PIECE, layers)
    fish_body = lambda x, y: (x / 0.6) ** 2 + (y / 0.4) ** 2 <= 1.0
    fish_tail = polygon([(0.45, 0.0), (0.9, -0.42), (0.9, 0.42)])
    # The fish in flight: 1 plain, 2 carrying a bomb, 3 carrying a line; the forms without "A"
    # carry a jam drop on the back as well.
    fish_marks = {"1": [], "2": [(disc_at(0.1, 0.05, 0.2), (40, 40, 52, 255))],
                  "3": [(lambda x, y: abs(x - 0.1) <= 0.07 and abs(y) <= 0.34, (255, 255, 255, 255))]}
    jam = disc_at(0.05, -0.42, 0.14)
    for kind, marks in fish_marks.items():
        layers = [(fish_body, (40, 170, 180, 255)), (fish_tail, (30, 140, 150, 255)),
                  (disc_at(-0.3, -0.08, 0.09), (255, 255, 255, 255))] + marks
        out["Effect_Fish%sA" % kind] = raster(PIECE, layers)
        out["Effect_Fish" + kind] = raster(PIECE, layers + [(jam, (220, 40, 90, 255))])
    arrow_v = lambda x, y: (abs(x) <= 0.14 and abs(y) <= 0.55) or polygon([(0, -0.9), (0.35, -0.5), (-0.35, -0.5)])(x, y) or \
        polygon([(0, 0.9), (0.35, 0.5), (-0.35, 0.5)])(x, y)
    plate = lambda x, y: max(abs(x), abs(y)) <= 0.78
    # The moving-line tip: an arrow pointing down (the tip turns it to its direction).
    out["Effect_MoveLine_Tips"] = raster(PIECE, [
        (lambda x, y: abs(x) <= 0.16 and -0.7 <= y <= 0.2, (255, 255, 255, 220)),
        (polygon([(0, 0.8), (0.45, 0.2), (-0.45, 0.2)]), (255, 255, 255, 220))])
    out["Effect_Vertical"] = raster(PIECE, [(plate, (90, 90, 110, 255)), (arrow_v, (255, 255, 255, 255))])
    out["Effect_Horizontal"] = raster(PIECE, [(plate, (90, 90, 110, 255)), (lambda x, y: arrow_v(y, x), (255, 255, 255, 255))])
    round_shape = SHAPES["A"]
    out["Effect_Glow"] = glow(round_shape, (255, 240, 180))
    out["Effect_Outline"] = outline(round_shape, (255, 250, 210))
    out["Pieces_Coin"] = raster(PIECE, [(disc_at(0, 0, 0.78), (200, 150, 30, 255)), (disc_at(0, 0, 0.64), (250, 205, 60, 255)),
                                        (lambda x, y: abs(x) <= 0.12 and abs(y) <= 0.4, (200, 150, 30, 255))])
    out["Pieces_CollectA"] = raster(PIECE, [(lambda x, y: (x / 0.55) ** 2 + ((y - 0.15) / 0.62) ** 2 <= 1, (170, 110, 50, 255)),
                                            (lambda x, y: abs(y + 0.45) <= 0.16 and abs(x) <= 0.66, (110, 70, 30, 255))])
    out["Pieces_CollectB"] = raster(PIECE, [(disc_at(-0.32, 0.35, 0.36), (210, 30, 60, 255)), (disc_at(0.32, 0.35, 0.36), (210, 30, 60, 255)),
                                            (lambda x, y: abs(x - y * 0.1) <= 0.06 and -0.8 <= y <= 0.1, (60, 120, 40, 255))])
    for level in range(1, 4):
        rings = [(disc_at(0, 0, 0.8), (40, 30, 40, 255))]
        for k in range(level):
            r = 0.62 - 0.2 * k
            rings.append(((lambda rr: lambda x, y: rr - 0.06 <= math.hypot(x, y) <= rr)(r), (200, 60, 120, 255)))
        out["Pieces_Liquorice_%d" % level] = raster(PIECE, rings)
        shell = [(disc_at(0, 0, 0.8), (150, 100, 60, 255)), (disc_at(0, 0, 0.68), (185, 135, 80, 255))]
        for k in range(4 - level):  # more cracks as it breaks
            a = 0.6 + 1.9 * k
            shell.append(((lambda aa: lambda x, y: math.hypot(x, y) <= 0.7 and
                           abs(-math.sin(aa) * x + math.cos(aa) * y) <= 0.05)(a), (80, 50, 30, 255)))
        out["Pieces_Walnut_%d" % level] = raster(PIECE, shell)
        rock = [(lambda x, y: abs(x) + abs(y) * 1.15 <= 0.82, (40, 130, 90, 255)),
                (lambda x, y: abs(x) + abs(y) * 1.15 <= 0.6, (90, 190, 140, 255))]
        for k in range(level - 1):  # a band for every level above the first
            rock.append(((lambda kk: lambda x, y: abs(y - 0.25 + 0.25 * kk) <= 0.05 and abs(x) <= 0.45)(k), (230, 250, 240, 255)))
        out["Pieces_JadeRock_%d" % level] = raster(PIECE, rock)
    out["Item_balloon"] = raster(PIECE, [(lambda x, y: (x / 0.55) ** 2 + ((y + 0.15) / 0.68) ** 2 <= 1, (230, 70, 140, 255)),
                                         (lambda x, y: abs(x) <= 0.03 and 0.5 <= y <= 0.95, (90, 90, 90, 255)),
                                         (disc_at(-0.2, -0.4, 0.1), (255, 255, 255, 200))])
    fan = lambda x, y: x * x + (y - 0.5) ** 2 <= 1.1 ** 2 and y <= 0.55 and abs(x) <= 0.85 and y >= -0.6
    ribs = lambda x, y: fan(x, y) and any(abs(math.atan2(x, 0.55 - y) - a) <= 0.05 for a in (-0.6, -0.2, 0.2, 0.6))
    out["Pieces_ssh"] = raster(PIECE, [(fan, (240, 190, 200, 255)), (ribs, (190, 120, 140, 255)),
                                       (disc_at(0, 0.55, 0.2), (250, 250, 255, 255))])
    out["Pieces_Shade"] = raster(PIECE, [(lambda x, y: (x / 0.8) ** 2 + (y / 0.8) ** 2 <= 1, (0, 0, 0, 70))])
    out["Item_mail"] = raster(PIECE, [(lambda x, y: abs(x) <= 0.8 and abs(y) <= 0.55, (245, 245, 235, 255)),
                                      (lambda x, y: abs(x) <= 0.8 and abs(y) <= 0.55 and abs(abs(x) * 0.65 - (y + 0.55)) <= 0.06,
                                       (160, 160, 150, 255))])
    out["Item_dogfood"] = raster(PIECE, [(lambda x, y: (x / 0.8) ** 2 + ((y - 0.2) / 0.45) ** 2 <= 1 and y >= 0.0, (200, 80, 60, 255)),
                                         (lambda x, y: (x / 0.7) ** 2 + (y / 0.18) ** 2 <= 1, (150, 100, 60, 255))])
    out["Item_dogfood_wing"] = raster(PIECE, [(lambda x, y: (x / 0.8) ** 2 + ((y + 0.1) / 0.35) ** 2 <= 1, (255, 255, 255, 230))])
    out["Spine_Glove"] = raster(PIECE, [(lambda x, y: (x / 0.5) ** 2 + ((y - 0.2) / 0.55) ** 2 <= 1, (255, 255, 255, 255)),
                                        (lambda x, y: abs(x + 0.1) <= 0.14 and -0.85 <= y <= 0.0, (255, 255, 255, 255)),
                                        (lambda x, y: abs(y - 0.75) <= 0.08 and abs(x) <= 0.45, (200, 60, 60, 255))])
    return out


def piece_sprites():
    out = {}
    for letter in COLOURS:
        shape, rgb = SHAPES[letter], COLOURS[letter]
        out["Pieces_" + letter] = piece(letter, False)
        out["Pieces_%s_new" % letter] = piece(letter, True)
        out["Pieces_%s_Glow" % letter] = glow(shape, rgb)
        out["Pieces_%s_Glow_new" % letter] = glow(shape, lighter(rgb, 0.3))
        out["Pieces_%s_Outline" % letter] = outline(shape)
        out["Pieces_%s_Outline_new" % letter] = outline(shape, lighter(rgb, 0.7))
        out["Effect_Gift_" + letter] = gift(letter)
        out["Effect_Gift_%s_Glow" % letter] = glow(SHAPES["B"], rgb)
        out["Effect_Gift_%s_Outline" % letter] = outline(SHAPES["B"])
        out["Effect_Chameleon_" + letter] = chameleon(letter)
        out["Effect_Chameleon_%s_Outline" % letter] = outline(shape, lighter(rgb, 0.6))
        out["Item_dice_%s_01" % letter] = dice(letter, "ABCDEF".index(letter) + 1)
        out["Item_dice_%s_Glow" % letter] = glow(SHAPES["B"], rgb)
        out["Item_dice_%s_Outline" % letter] = outline(SHAPES["B"])
    out.update(special_sprites())
    return out


# ---- Board elements: flat shapes, one colour family per kind ----

def floor_corner(index, rgb):
    """A joined floor's corner tile, as the board's corners but in the floor's colour."""
    size = TILE + 2 * BORDER
    half = size / 2.0
    paint = rgb + (230,)

    def pixel(x, y):
        left = x < half
        upper = y < half
        bit = (1 if left else 2) if upper else (4 if left else 8)
        return paint if index & bit else (0, 0, 0, 0)

    return rgba_image(size, pixel)


def box(half_w, half_h):
    return lambda x, y: abs(x) <= half_w and abs(y) <= half_h


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def element_sprites():
    out = {}
    dark = (60, 40, 40)
    out["Item_BlackCandy_0"] = raster(32, [(box(0.9, 0.3), solid((40, 30, 30)))])
    for level in range(1, 6):
        out["Item_BlackCandy_%d" % level] = raster(64, [(SHAPES["A"], solid(dark)),
                                                        (scaled(SHAPES["A"], 0.15 * level), solid((120, 90, 90)))])
    out["Item_BearBottomIce_Body"] = raster(64, [(box(0.6, 0.85), solid((150, 100, 60))),
                                            (scaled(SHAPES["A"], 0.35), solid((230, 200, 160)))])
    out["Item_BearBottomIce_Light"] = raster(64, [(SHAPES["A"], solid((200, 240, 255), 90))])
    for name in ("Item_BearInHoney", "target_icon_bear_in_honey"):
        out[name] = raster(64, [(SHAPES["A"], solid((170, 110, 50))), (scaled(SHAPES["A"], 0.4), solid((250, 200, 80)))])
    out["Item_Bowling_Box"] = raster(64, [(box(0.9, 0.8), solid((150, 90, 50)))])
    out["Item_Bowling_Door"] = raster(64, [(box(0.8, 0.7), solid((200, 140, 80))), (box(0.1, 0.7), solid((120, 70, 40)))])
    for name in ("Item_Bowling_Pin", "target_icon_bowling_2"):
        out[name] = raster(64, [(box(0.25, 0.85), solid((245, 245, 245))), (box(0.25, 0.08), solid((220, 40, 40)))])
    out["Item_CatNest"] = raster(64, [(box(0.85, 0.5), solid((170, 130, 70))), (box(0.6, 0.3), solid((110, 80, 40)))])
    out["Item_Cat"] = raster(64, [(SHAPES["A"], solid((240, 160, 60))),
                                  (polygon([(-0.7, -0.3), (-0.4, -0.95), (-0.1, -0.5)]), solid((240, 160, 60))),
                                  (polygon([(0.7, -0.3), (0.4, -0.95), (0.1, -0.5)]), solid((240, 160, 60)))])
    for level in range(1, 6):
        shade = 200 - 25 * level
        out["Item_CeramicTile_%d" % level] = raster(64, [(box(0.95, 0.95), solid((shade, shade - 20, shade - 40))),
                                                         (box(0.8, 0.8), solid((shade + 30, shade + 10, shade - 10)))])
    out["Item_Chocolate"] = raster(64, [(box(0.92, 0.92), solid((90, 50, 30))), (box(0.4, 0.4), solid((120, 70, 40)))])
    out["Item_ChocMachine"] = raster(64, [(box(0.85, 0.85), solid((110, 110, 120))), (box(0.4, 0.4), solid((90, 50, 30)))])
    out["Item_ChocMachine_Spout"] = raster(32, [(box(0.5, 0.9), solid((80, 80, 90)))])
    out["Item_CollectionCreator"] = raster(64, [(box(0.95, 0.95), solid((90, 130, 170))), (box(0.6, 0.6), solid((60, 90, 130)))])
    out["Item_CollectionCreator_Lamp"] = raster(32, [(SHAPES["A"], solid((255, 230, 90)))])
    out["Item_CollectionHole"] = raster(64, [(box(0.9, 0.35), solid((50, 50, 60)))])
    for letter in "ABCDEF":
        rgb = COLOURS[letter]
        out["Item_ColourStone_" + letter] = raster(64, [(SHAPES["D"], solid(darker(rgb, 0.2)))])
        out["Item_ColourStone_%s_02" % letter] = raster(64, [(SHAPES["D"], solid(darker(rgb, 0.4))),
                                                             (scaled(SHAPES["D"], 0.5), solid(rgb))])
        out["Item_ColourStone_%s_03" % letter] = raster(64, [(SHAPES["D"], solid(darker(rgb, 0.55))),
                                                             (scaled(SHAPES["D"], 0.6), solid(darker(rgb, 0.2))),
                                                             (scaled(SHAPES["D"], 0.3), solid(rgb))])
    out["Item_CupHolder"] = raster(64, [(polygon([(-0.5, -0.7), (0.5, -0.7), (0.35, 0.8), (-0.35, 0.8)]), solid((240, 240, 250)))])
    out["Item_CupHolder_Rim"] = raster(32, [(box(0.9, 0.3), solid((180, 200, 230)))])
    for letter in "ABCDEF":
        out["Item_Curtain_Chain_" + letter] = raster(64, [(box(0.15, 0.95), solid((170, 170, 180))),
                                                          (SHAPES["B"], solid(COLOURS[letter], 220))])
    for level in range(0, 4):
        # One straw band per level left; the cat sits in front when it is home.
        nest = [(box(0.85, 0.5), solid((170, 130, 70))), (box(0.6, 0.3), solid((110, 80, 40)))]
        nest += [(moved(box(0.8, 0.06), 0, 0.35 - 0.2 * n), solid((220, 190, 110))) for n in range(level)]
        out["Item_CatNest_%d" % level] = raster(64, nest)
        out["Item_CatNest_%d_Cat" % level] = raster(64, nest + [(moved(scaled(SHAPES["A"], 0.45), 0, -0.35),
                                                                 solid((240, 160, 60)))])
    out["Item_Curtain_Chain"] = raster(64, [(box(0.15, 0.95), solid((170, 170, 180))), (SHAPES["B"], solid((200, 170, 60), 200))])
    out["Item_Curtain_Cloth"] = raster(32, [(box(1.0, 1.0), solid((170, 40, 60), 235))])
    for level in range(1, 4):
        out["Item_IceCake_%d" % level] = raster(64, [(box(0.95, 0.95), solid((190, 230, 255), 110 + 40 * level))])
    for level in range(1, 6):
        out["Item_Snow_%d" % level] = raster(64, [(box(0.92, 0.92), solid((245, 248, 255))),
                                                  (box(0.18 * level, 0.18 * level), solid((215, 225, 240)))])
        # A crack for every hit below the full five.
        out["Item_HardStone_%d" % level] = raster(64, [(SHAPES["D"], solid((120 + 10 * level, 120, 130)))] +
                                                  [(moved(box(0.05, 0.45), -0.4 + 0.2 * n, 0), solid((60, 55, 60)))
                                                   for n in range(5 - level)])
    for level in range(1, 7):
        out["Item_IceBrick_%d" % level] = raster(64, [(box(0.95, 0.95), solid((150, 210, 240), 150)),
                                                      (box(0.95, 0.05 + 0.1 * level), solid((220, 245, 255), 170))])
    for level in range(1, 3):
        out["Item_Vine_%d" % level] = raster(64, [(box(0.95, 0.12), solid((60, 150, 60))),
                                                  (box(0.12, 0.95), solid((60, 150, 60))),
                                                  (box(0.6 * level / 2, 0.6 * level / 2), solid((90, 190, 80), 120))])
    for level in range(1, 4):
        out["Item_Honey_%d" % level] = raster(64, [(box(0.9, 0.9), solid((240, 170, 40), 120 + 40 * level))])
    out["Item_HardStone"] = out["Item_HardStone_5"]
    out["Item_Mushroom"] = raster(64, [(polygon([(-0.9, 0.0), (0.0, -0.85), (0.9, 0.0)]), solid((210, 60, 60))),
                                       (box(0.25, 0.5), solid((240, 230, 210)))])
    out["Item_DogFood"] = raster(64, [(box(0.85, 0.4), solid((170, 110, 60))), (box(0.6, 0.2), solid((220, 170, 90)))])
    out["Item_MailBox"] = raster(64, [(box(0.6, 0.85), solid((60, 110, 200))), (box(0.4, 0.1), solid((250, 250, 250)))])
    for name in ("Item_Lamp", "target_icon_lamp"):
        out[name] = raster(64, [(SHAPES["A"], solid((255, 220, 90))), (box(0.2, 0.9), solid((120, 90, 40)))])
    out["Item_Lamp_Open"] = out["Item_Lamp"]
    out["Item_Lamp_Closed"] = raster(64, [(SHAPES["A"], solid((110, 100, 80))), (box(0.2, 0.9), solid((120, 90, 40)))])
    out["Item_MailBox_Open"] = raster(64, [(box(0.6, 0.85), solid((60, 110, 200))), (box(0.4, 0.1), solid((250, 250, 250))),
                                           (moved(box(0.3, 0.2), 0, -0.3), solid((250, 250, 250)))])
    out["Item_MailBox_Closed"] = raster(64, [(box(0.6, 0.85), solid((40, 70, 140))), (box(0.4, 0.1), solid((20, 30, 60)))])
    out["Item_PoppingCandy"] = raster(64, [(SHAPES["C"], solid((240, 120, 200)))])
    out["Item_FruitDish_1"] = raster(32, [(SHAPES["A"], solid((230, 60, 60)))])
    out["Item_FruitDish_Bg"] = raster(64, [(box(0.95, 0.7), solid((220, 200, 170)))])
    out["Item_FruitDish_Front"] = raster(64, [(box(0.95, 0.3), solid((190, 160, 120)))])
    level_kinds = {"WoodBox": (160, 110, 60), "DoubleBox": (130, 90, 50), "MagicStone": (140, 90, 200),
                   "MagicBox": (200, 90, 160), "RocketShell": (200, 80, 60), "JellyBomb": (230, 120, 170),
                   "Fly": (90, 90, 90), "TransBoard": (120, 130, 150), "RoadFinal": (200, 180, 80)}
    for kind, rgb in level_kinds.items():
        for level in range(0, 4):
            out["Item_%s_%d" % (kind, level)] = raster(64, [(box(0.9, 0.9), solid(rgb, 120 + 40 * level)),
                                                            (box(0.1 * (level + 1), 0.1 * (level + 1)),
                                                             solid(lighter(rgb, 0.4)))])
    return out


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


def grower_and_holder_sprites():
    """Jam, white chocolate, marshmallow, drill, fence, portal door, ice crusher, jelly cake,
    potion rack, safe box, egg and ice box, as flat shapes."""
    out = {}
    out["Item_Jam"] = raster(64, [(box(0.95, 0.95), solid((200, 40, 90), 170)), (SHAPES["A"], solid((230, 80, 130), 120))])
    out["Item_WhiteChoc"] = raster(64, [(box(0.92, 0.92), solid((240, 230, 205))), (box(0.4, 0.4), solid((225, 210, 180)))])
    out["Item_Marshmallow_Lump"] = raster(64, [(SHAPES["A"], solid((250, 200, 220)))])
    out["Item_Marshmallow_Net"] = raster(64, [(ring_of(SHAPES["A"], 0.7, 1.0), solid((255, 255, 255), 200)),
                                              (box(0.05, 0.9), solid((255, 255, 255), 200)),
                                              (box(0.9, 0.05), solid((255, 255, 255), 200))])
    out["Item_Drill"] = raster(64, [(polygon([(-0.4, 0.9), (0.4, 0.9), (0.0, -0.9)]), solid((150, 150, 160))),
                                    (box(0.45, 0.15), solid((90, 90, 100)))])
    out["Item_Fence_1"] = raster(32, [(box(0.35, 0.95), solid((150, 100, 50)))])
    out["Item_Fence_2"] = raster(32, [(box(0.95, 0.35), solid((150, 100, 50)))])
    out["Item_Transmit_Door"] = raster(64, [(box(0.95, 0.3), solid((80, 60, 160))), (box(0.8, 0.15), solid((160, 140, 255)))])
    out["Item_IceCrusher_Pillar"] = raster(64, [(box(0.5, 0.95), solid((120, 120, 140))), (box(0.3, 0.8), solid((170, 170, 190)))])
    out["Item_IceCrusher_Ice"] = raster(32, [(box(0.95, 0.8), solid((190, 230, 255), 210))])
    out["Item_IceCrusher_Ice_End"] = raster(32, [(polygon([(-0.95, -0.8), (0.95, -0.4), (0.95, 0.4), (-0.95, 0.8)]),
                                                  solid((210, 240, 255), 220))])
    out["Item_JellyCake_Plate"] = raster(64, [(SHAPES["A"], solid((235, 235, 245)))])
    out["Item_JellyCake"] = raster(64, [(SHAPES["A"], solid((240, 120, 150), 80))])
    out["Item_JellyCake_Piece"] = raster(32, [(SHAPES["A"], solid((240, 110, 140)))])
    out["Item_JellyCake_Bite"] = raster(32, [(SHAPES["A"], solid((255, 170, 190), 160))])
    # A cabinet over the four cells: its frame, its back and the shelf the bottles stand on.
    out["Item_Potion_Rack"] = raster(64, [(box(0.95, 0.95), solid((130, 80, 40))), (box(0.8, 0.8), solid((90, 55, 30))),
                                          (moved(box(0.85, 0.08), 0, 0.45), solid((160, 105, 55)))])
    out["Item_Potion_Bottle"] = raster(32, [(box(0.4, 0.9), solid((200, 220, 240), 200)), (box(0.3, 0.5), solid((120, 200, 120)))])
    out["Item_SafeBox"] = raster(64, [(box(0.9, 0.9), solid((110, 115, 125))), (SHAPES["A"], solid((160, 165, 175))),
                                      (scaled(SHAPES["A"], 0.3), solid((80, 85, 95)))])
    out["Item_Egg"] = raster(64, [(scaled(SHAPES["A"], 0.85), solid((250, 245, 225))), (box(0.6, 0.08), solid((230, 200, 120)))])
    for level in range(0, 6):
        # One bolt per level still shut; at 0 the door stands open on the dark inside.
        layers = [(box(0.9, 0.9), solid((110, 115, 125)))]
        if level == 0:
            layers += [(box(0.7, 0.7), solid((40, 40, 50)))]
        else:
            layers += [(SHAPES["A"], solid((160, 165, 175))), (scaled(SHAPES["A"], 0.3), solid((80, 85, 95)))]
            layers += [(moved(scaled(SHAPES["A"], 0.12), -0.6 + 0.3 * n, -0.75), solid((240, 200, 60)))
                       for n in range(level)]
        out["Item_SafeBox_%d" % level] = raster(64, layers)
    for level in range(1, 4):
        # A crack for every hit the egg has taken.
        layers = [(scaled(SHAPES["A"], 0.85), solid((250, 245, 225))), (box(0.6, 0.08), solid((230, 200, 120)))]
        layers += [(moved(box(0.05, 0.35), -0.3 + 0.3 * n, -0.2), solid((120, 90, 50))) for n in range(3 - level)]
        out["Item_Egg_%d" % level] = raster(64, layers)
    # Frost laid over an egg of any level: a pale ice shell, its rim and a few white crystals, so
    # the egg's cracks still show through.
    crystal = lambda cx, cy, r: polygon([(cx + r * math.cos(math.pi * k / 4) * (1.0 if k % 2 == 0 else 0.3),
                                          cy + r * math.sin(math.pi * k / 4) * (1.0 if k % 2 == 0 else 0.3))
                                         for k in range(8)])
    out["Item_Egg_Frost"] = raster(64, [(scaled(SHAPES["A"], 1.08), solid((130, 195, 250), 165)),
                                        (ring_of(SHAPES["A"], 0.98, 1.14), solid((70, 150, 230), 235)),
                                        (crystal(-0.35, -0.4, 0.26), solid((255, 255, 255), 245)),
                                        (crystal(0.4, 0.15, 0.2), solid((255, 255, 255), 235)),
                                        (crystal(-0.1, 0.5, 0.15), solid((255, 255, 255), 225))])
    for letter in "ABCDEF":
        rgb = COLOURS[letter]
        out["Item_Drill_" + letter] = raster(64, [(polygon([(-0.4, 0.9), (0.4, 0.9), (0.0, -0.9)]), solid(rgb)),
                                                  (box(0.45, 0.15), solid(darker(rgb, 0.5)))])
        out["Item_Potion_Bottle_" + letter.lower()] = raster(32, [(box(0.4, 0.9), solid((200, 220, 240), 200)),
                                                                  (box(0.3, 0.5), solid(rgb))])
    for level in (1, 2):
        # Two hits: a thick frosted frame, then a thin cracked one over a paler back.
        cracks = [] if level == 2 else [(moved(box(0.04, 0.2), x, y), solid((90, 130, 170)))
                                        for x, y in ((-0.85, -0.5), (0.85, 0.3), (0.2, -0.88), (-0.3, 0.88))]
        out["Item_IceBox_Up_%d" % level] = raster(64, [(ring_of(box(0.95, 0.95), 0.9 - 0.2 * level, 1.0),
                                                       solid((200, 235, 255), 160 + 40 * level))] + cracks)
        out["Item_IceBox_Down_%d" % level] = raster(64, [(box(0.95, 0.95), solid((180, 220, 250), 50 + 50 * level))] +
                                                   [(moved(box(0.05, 0.05), -0.55 + 0.55 * n, 0.55), solid((240, 250, 255)))
                                                    for n in range(level + 1)])
    out["Item_IceBox_Up"] = out["Item_IceBox_Up_2"]
    out["Item_IceBox_Down"] = out["Item_IceBox_Down_2"]
    return out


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
    for name, data in piece_sprites().items():
        write(os.path.join(SPRITES, name + ".png"), data)
    for name, data in element_sprites().items():
        write(os.path.join(SPRITES, name + ".png"), data)
    for name, data in grower_and_holder_sprites().items():
        write(os.path.join(SPRITES, name + ".png"), data)
    for index in range(1, 16):
        write(os.path.join(SPRITES, "Item_Butter_%d.png" % index), floor_corner(index, (250, 225, 120)))
        write(os.path.join(SPRITES, "Item_CupHolder_floor_%d.png" % index), floor_corner(index, (150, 200, 230)))
        write(os.path.join(SPRITES, "Item_Honey_floor_%d.png" % index), floor_corner(index, (240, 180, 60)))
    write(os.path.join(BOARD, "ClippingNode.tmpl.json"),
          (json.dumps(CLIPPING_NODE, indent=1, sort_keys=False) + "\n").encode())


if __name__ == "__main__":
    main()

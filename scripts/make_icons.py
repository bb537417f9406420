#!/usr/bin/env python3
"""Writes the booster icons (icon_prop_*, their locked "_unlock" and unlimited "icon_infiniteprop_*"
looks) and the pause page's four switches (suspend_button_*, with their on and off looks) under
assets/ui/sprites/, 128 x 128: a round badge in the item's colour with a white symbol. The symbols
are glyphs of Font Awesome (fonts-font-awesome, SIL OFL 1.1) and digits of DejaVu Sans Bold
(fonts-dejavu-core), both Debian packages scripts/deps.sh installs; their outlines are read and
filled here, so no other library is needed. It also draws the titles shown as pictures (WORDS:
the win page's, the unlock page's feature names, the award ribbon's word) as white words with a
coloured edge, the Chinese ones from the Droid fallback font (fonts-droid-fallback). The same
bytes on every run.

    python3 scripts/make_icons.py [--check]   (--check: exit 1 if a file would change)"""

import math
import os
import struct
import sys

import make_board_art as art

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SPRITES = os.path.join(ROOT, "assets", "ui", "sprites")
AWESOME = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = 128
SUB = 4  # sub-rows per pixel row; horizontal coverage is exact


# ---- A TrueType outline reader: cmap format 4, loca and simple glyf outlines ----

class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.glyphs = struct.unpack_from(">H", self.data, self.tables["maxp"][0] + 4)[0]
        self.cmap = self._cmap()

    def _cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            if platform == 3 and encoding in (0, 1) and struct.unpack_from(">H", self.data, sub)[0] == 4:
                return sub
        raise SystemExit("no Unicode cmap in the font")

    def glyph_index(self, code):
        sub = self.cmap
        segs = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
        ends = sub + 14
        starts = ends + 2 * segs + 2
        deltas = starts + 2 * segs
        ranges = deltas + 2 * segs
        for i in range(segs):
            end = struct.unpack_from(">H", self.data, ends + 2 * i)[0]
            if code > end:
                continue
            start = struct.unpack_from(">H", self.data, starts + 2 * i)[0]
            if code < start:
                return 0
            delta = struct.unpack_from(">h", self.data, deltas + 2 * i)[0]
            rng = struct.unpack_from(">H", self.data, ranges + 2 * i)[0]
            if rng == 0:
                return (code + delta) & 0xFFFF
            at = ranges + 2 * i + rng + 2 * (code - start)
            index = struct.unpack_from(">H", self.data, at)[0]
            return (index + delta) & 0xFFFF if index else 0
        return 0

    def advance(self, code):
        """The glyph's advance width in font units."""
        index = self.glyph_index(code)
        metrics = struct.unpack_from(">H", self.data, self.tables["hhea"][0] + 34)[0]
        at = self.tables["hmtx"][0] + 4 * min(index, metrics - 1)
        return struct.unpack_from(">H", self.data, at)[0]

    def contours(self, code):
        """The glyph's closed contours as lists of (x, y) points in font units, curves flattened."""
        index = self.glyph_index(code)
        if index == 0 or index >= self.glyphs:
            raise SystemExit("no glyph for U+%04X" % code)
        return self._outline(index, 0)

    def _outline(self, index, depth):
        if depth > 8 or index >= self.glyphs:
            raise SystemExit("glyph %d: components nested too deep or out of range" % index)
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * index)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * index))
        at = self.tables["glyf"][0] + start
        if end <= start:
            return []
        count = struct.unpack_from(">h", self.data, at)[0]
        if count < 0:
            return self._composite(at + 10, depth)
        at += 10
        ends = struct.unpack_from(">%dH" % count, self.data, at)
        at += 2 * count
        at += 2 + struct.unpack_from(">H", self.data, at)[0]
        points = ends[-1] + 1 if count else 0
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            flags.append(flag)
            if flag & 8:
                flags.extend([flag] * self.data[at])
                at += 1
        flags = flags[:points]

        def coords(short, same):
            nonlocal at
            out, value = [], 0
            for flag in flags:
                if flag & short:
                    step = self.data[at]
                    at += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += struct.unpack_from(">h", self.data, at)[0]
                    at += 2
                out.append(value)
            return out

        xs = coords(2, 16)
        ys = coords(4, 32)
        result, first = [], 0
        for last in ends:
            pts = [(xs[k], ys[k], flags[k] & 1) for k in range(first, last + 1)]
            first = last + 1
            result.append(flatten(pts))
        return result

    def _composite(self, at, depth):
        """Components placed by x/y offsets and an optional scale (the CJK fallback font builds most
        of its glyphs from shared radicals)."""
        result = []
        while True:
            flags, index = struct.unpack_from(">HH", self.data, at)
            at += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, at)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, at)
                at += 2
            if not flags & 2:
                raise SystemExit("glyph %d: components placed by points are not read" % index)
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack_from(">h", self.data, at)[0] / 16384
                at += 2
            elif flags & 0x40:
                a, d = (v / 16384 for v in struct.unpack_from(">hh", self.data, at))
                at += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384 for v in struct.unpack_from(">hhhh", self.data, at))
                at += 8
            for contour in self._outline(index, depth + 1):
                result.append([(a * x + c * y + dx, b * x + d * y + dy) for x, y in contour])
            if not flags & 0x20:
                return result


def flatten(points):
    """A quadratic TrueType contour (x, y, on-curve) as a polyline."""
    if not points:
        return []
    # Start from an on-curve point (or the midpoint of the first two off-curve ones).
    if not points[0][2]:
        if points[-1][2]:
            points = points[-1:] + points[:-1]
        else:
            a, b = points[-1], points[0]
            points = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 1)] + points
    out = [(points[0][0], points[0][1])]
    control = None
    for x, y, on in points[1:] + points[:1]:
        if on:
            if control is None:
                out.append((x, y))
            else:
                out.extend(curve(out[-1], control, (x, y)))
                control = None
        elif control is None:
            control = (x, y)
        else:
            mid = ((control[0] + x) / 2, (control[1] + y) / 2)
            out.extend(curve(out[-1], control, mid))
            control = (x, y)
    return out


def curve(p0, p1, p2, steps=8):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (k / steps for k in range(1, steps + 1))]


# ---- Filling: coverage masks of SIZE x SIZE, 0..1 per pixel ----

def fill(polygons, width=SIZE, height=SIZE):
    """Coverage of polygons in pixel coordinates (y down), non-zero winding."""
    mask = [[0.0] * width for _ in range(height)]
    rows = [[] for _ in range(height)]  # the edges crossing each pixel row
    for poly in polygons:
        for i in range(len(poly)):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
            if y0 != y1:
                top, bottom = max(0, int(min(y0, y1))), min(height - 1, int(max(y0, y1)))
                for py in range(top, bottom + 1):
                    rows[py].append((x0, y0, x1, y1))
    for py in range(height):
        row = mask[py]
        for s in range(SUB):
            y = py + (s + 0.5) / SUB
            hits = []
            for x0, y0, x1, y1 in rows[py]:
                if (y0 <= y < y1) or (y1 <= y < y0):
                    hits.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            hits.sort()
            winding = 0
            for k, (x, d) in enumerate(hits):
                before = winding
                winding += d
                if before == 0 and winding != 0:
                    left = x
                elif before != 0 and winding == 0:
                    span(row, left, x, 1.0 / SUB)
    return mask


def span(row, left, right, weight):
    left, right = max(0.0, left), min(float(len(row)), right)
    if right <= left:
        return
    a, b = int(left), int(right)
    if a == b:
        row[a] += (right - left) * weight
        return
    row[a] += (a + 1 - left) * weight
    for k in range(a + 1, min(b, len(row))):
        row[k] += weight
    if b < len(row):
        row[b] += (right - b) * weight


def circle(radius, centre=(SIZE / 2, SIZE / 2)):
    steps = 96
    return [(centre[0] + radius * math.cos(2 * math.pi * k / steps), centre[1] + radius * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def placed(font, codes, box, centre=(SIZE / 2, SIZE / 2), gap=0.08):
    """Glyphs side by side, scaled to fit a box x box square around centre, in pixel coordinates."""
    runs, x = [], 0.0
    for code in codes:
        contours = font.contours(code)
        xs = [p[0] for c in contours for p in c]
        width = max(xs) - min(xs)
        runs.append((contours, x - min(xs)))
        x += width + gap * font.units
    polys = [[(px + dx, py) for px, py in c] for contours, dx in runs for c in contours]
    xs = [p[0] for c in polys for p in c]
    ys = [p[1] for c in polys for p in c]
    scale = box / max(max(xs) - min(xs), max(ys) - min(ys))
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [[(centre[0] + (px - mx) * scale, centre[1] - (py - my) * scale) for px, py in c] for c in polys]


def slash(width=10):
    """A band from the top left to the bottom right: the off look's stroke."""
    d = width / math.sqrt(2)
    a, b = SIZE * 0.2, SIZE * 0.8
    return [[(a - d, a + d), (a + d, a - d), (b + d, b - d), (b - d, b + d)]]


def compose(layers, width=SIZE, height=SIZE):
    """layers: (mask, (r, g, b)) painted in order over a clear picture."""
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            colour = (0, 0, 0, 0)
            for mask, rgb in layers:
                c = min(1.0, mask[py][px])
                if c > 0.0:
                    colour = art.over(colour, tuple(rgb) + (int(round(255 * c)),))
            row += bytes(colour)
        rows.append(bytes(row))
    return art.png(width, height, rows, True)


# ---- The icons ----

# Font Awesome 4.7 code points.
MAGIC, BOMB, ROCKET, EXCHANGE, GAVEL = 0xF0D0, 0xF1E2, 0xF135, 0xF0EC, 0xF0E3
RANDOM, ARROWS, ARROWS_H, PLUS = 0xF074, 0xF047, 0xF07E, 0xF067
MUSIC, VOLUME_UP, VOLUME_OFF, MOBILE, FLAG = 0xF001, 0xF028, 0xF026, 0xF10B, 0xF024

# id suffix: (colour, glyphs), glyphs from Font Awesome or, for the moves boosters, "+" and a digit.
BOOSTERS = {
    "1": ((200, 70, 190), ("fa", [MAGIC])),       # colour bomb: the wand
    "3": ((235, 110, 40), ("fa", [BOMB])),        # bomb and line
    "fly": ((50, 150, 220), ("fa", [ROCKET])),    # the flying pair
    "4": ((230, 150, 30), ("fa", [EXCHANGE])),    # free swap: two arrows
    "5": ((200, 70, 60), ("fa", [GAVEL])),        # hammer
    "6": ((60, 110, 210), ("fa", [RANDOM])),      # shuffle
    "7": ((130, 70, 200), ("fa", [ARROWS])),      # cross blast: four ways out
    "12": ((120, 130, 50), ("fa", [BOMB])),       # bomb
    "13": ((80, 100, 130), ("fa", [ARROWS_H])),   # line
    "10": ((40, 160, 110), ("dv", "+1")),          # extra moves
    "11": ((40, 160, 110), ("dv", "+2")),
    "8": ((40, 160, 110), ("dv", "+3")),
    "9": ((40, 160, 110), ("dv", "+4")),
    "2": ((40, 160, 110), ("dv", "+5")),
}
LOCKED = ("1", "3", "fly", "4", "5", "6", "7")
UNLIMITED = ("1", "3", "fly", "4", "5", "6", "7")
GOLD = (245, 200, 50)
WHITE = (255, 255, 255)


def badge(rgb, symbol, locked=False, ring=False, off=False):
    if locked or off:
        grey = sum(rgb) // 3
        rgb = art.mix((grey, grey, grey), rgb, 0.2)
    layers = [(fill([circle(SIZE * 0.47)]), art.darker(rgb, 0.35)), (fill([circle(SIZE * 0.42)]), rgb)]
    if ring:
        layers.append((fill([circle(SIZE * 0.49), list(reversed(circle(SIZE * 0.42)))]), GOLD))
    layers.append((fill(symbol), (230, 230, 230) if locked or off else WHITE))
    if off:
        layers.append((fill(slash(12)), art.darker(rgb, 0.5)))
        layers.append((fill(slash(6)), (220, 60, 50)))
    return compose(layers)


def symbol_of(fonts, kind, glyphs):
    if kind == "fa":
        return placed(fonts["fa"], glyphs, SIZE * 0.5)
    return placed(fonts["dv"], [ord(c) for c in glyphs], SIZE * 0.52, gap=0.02)


def icons(fonts):
    out = {}
    for suffix, (rgb, (kind, glyphs)) in BOOSTERS.items():
        symbol = symbol_of(fonts, kind, glyphs)
        out["icon_prop_" + suffix] = badge(rgb, symbol)
        if suffix in LOCKED:
            out["icon_prop_%s_unlock" % suffix] = badge(rgb, symbol, locked=True)
        if suffix in UNLIMITED:
            out["icon_infiniteprop_" + suffix] = badge(rgb, symbol, ring=True)
    out["icon_prop_activity_hummer"] = badge(BOOSTERS["5"][0], symbol_of(fonts, "fa", [GAVEL]))
    # The pause switches: green when on, grey and struck through when off; the give-up flag red.
    on = (70, 170, 80)
    fa = fonts["fa"]
    out["suspend_button_music_o"] = badge(on, placed(fa, [MUSIC], SIZE * 0.48))
    out["suspend_button_music_off"] = badge(on, placed(fa, [MUSIC], SIZE * 0.48), off=True)
    out["suspend_button_sound_on"] = badge(on, placed(fa, [VOLUME_UP], SIZE * 0.5))
    out["suspend_button_sound_off"] = badge(on, placed(fa, [VOLUME_OFF], SIZE * 0.4), off=True)
    out["suspend_button_vibration_on"] = badge(on, shaking(fa))
    out["suspend_button_vibration_off"] = badge(on, placed(fa, [MOBILE], SIZE * 0.5), off=True)
    out["suspend_button_giveup"] = badge((210, 70, 60), placed(fa, [FLAG], SIZE * 0.48))
    return out


def shaking(fa):
    """The phone with two short strokes either side: it buzzes."""
    phone = placed(fa, [MOBILE], SIZE * 0.5)
    c = SIZE / 2
    strokes = []
    for side in (-1, 1):
        for k, length in ((0, 0.16), (1, 0.1)):
            x = c + side * SIZE * (0.2 + 0.07 * k)
            h = SIZE * length
            strokes.append([(x - 2.5, c - h), (x + 2.5, c - h), (x + 2.5, c + h), (x - 2.5, c + h)])
    return phone + strokes


# ---- Drawn words: titles shown as pictures, one per language ----

DROID = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"


def line_of(font, text, width, height, margin):
    """The text on one line by its advances, scaled to fit inside the margins and centred."""
    polys, x = [], 0.0
    for ch in text:
        code = ord(ch)
        if ch != " ":
            polys += [[(px + x, py) for px, py in c] for c in font.contours(code)]
        x += font.advance(code)
    xs = [p[0] for c in polys for p in c]
    ys = [p[1] for c in polys for p in c]
    scale = min((width - 2 * margin) / (max(xs) - min(xs)), (height - 2 * margin) / (max(ys) - min(ys)))
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [[(width / 2 + (px - mx) * scale, height / 2 - (py - my) * scale) for px, py in c] for c in polys]


def dilated(mask, radius):
    """The mask grown by radius pixels (a square pen, in two passes)."""
    height, width = len(mask), len(mask[0])
    across = [[max(row[max(0, x - radius):x + radius + 1]) for x in range(width)] for row in mask]
    return [[max(across[y][x] for y in range(max(0, py - radius), min(height, py + radius + 1)))
             for x in range(width)] for py in range(height)]


def words(font, text, width, height, face, edge, bold):
    glyphs = fill(line_of(font, text, width, height, 8 + bold), width, height)
    if bold:  # the CJK fallback has a single, light weight
        glyphs = dilated(glyphs, bold)
    return compose([(dilated(glyphs, 5), edge), (glyphs, face)], width, height)


# name: (font, text, width, height, letters, their edge)
WORDS = {
    "battle_level_txt_sl_en": ("dv", "Victory!", 560, 110, WHITE, (170, 50, 30)),
    "battle_level_txt_sl_zh_cn": ("cjk", "胜利！", 560, 110, WHITE, (170, 50, 30)),
}
WORDS["common_word_reword_en"] = ("dv", "Reward", 420, 110, WHITE, (160, 100, 26))
WORDS["common_word_reword_zh_cn"] = ("cjk", "奖励", 420, 110, WHITE, (160, 100, 26))
for _system, _en, _zh, _rgb in (("Page_Team", "Teams", "战队", (90, 190, 110)),
                                ("Page_Rank", "Rankings", "排行榜", (240, 180, 60)),
                                ("Page_Mail", "Mail", "邮箱", (90, 140, 240)),
                                ("Page_Shop", "Shop", "商店", (230, 90, 115))):
    WORDS["system_words_%s_en" % _system] = ("dv", _en, 480, 110, WHITE, art.darker(_rgb, 0.3))
    WORDS["system_words_%s_zh_cn" % _system] = ("cjk", _zh, 480, 110, WHITE, art.darker(_rgb, 0.3))


def drawn_words(fonts):
    return {name: words(fonts[font], text, w, h, face, edge, 2 if font == "cjk" else 0)
            for name, (font, text, w, h, face, edge) in WORDS.items()}


def main():
    check = "--check" in sys.argv[1:]
    for path in (AWESOME, DEJAVU, DROID):
        if not os.path.isfile(path):
            sys.exit("missing %s: run scripts/deps.sh (fonts-font-awesome, fonts-dejavu-core, fonts-droid-fallback)"
                     % path)
    fonts = {"fa": Font(AWESOME), "dv": Font(DEJAVU), "cjk": Font(DROID)}
    changed = []
    for name, data in sorted({**icons(fonts), **drawn_words(fonts)}.items()):
        path = os.path.join(SPRITES, name + ".png")
        try:
            with open(path, "rb") as old:
                same = old.read() == data
        except FileNotFoundError:
            same = False
        if not same:
            changed.append(name)
            if not check:
                art.write(path, data)
    print("icons: %d changed%s" % (len(changed), (": " + " ".join(changed)) if changed else ""))
    sys.exit(1 if check and changed else 0)


if __name__ == "__main__":
    main()

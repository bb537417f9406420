#!/usr/bin/env python3
"""Writes the campaign's level files, assets/levels/Level_1.json .. Level_60.json.

Each level is authored below as a board drawing (the eight rows under the spawner row, top row
first, one character a cell), its colours, its targets and its steps. The star scores come from
assets/tables/ConfigLevel_TableData.json, so a level and its table row never disagree. Element
kinds come in one or two at a time, each first on its own and then beside the earlier ones.

    scripts/make_campaign_levels.py [--assets DIR]

Same input, same bytes. A level's target of None counts the cells that hold its element.
"""

import argparse
import json
import os
import sys

# One character a cell: what the cell holds, in the level format's element codes.
CELLS = {
    ".": [],
    "#": [2, 1],  # hole
    "i": [14, 1],  # ice, one layer
    "I": [14, 2],  # ice, two layers
    "s": [15, 1],  # snow
    "S": [15, 2],
    "c": [22, 1],  # chocolate
    "C": [22, 2],
    "m": [26, 1],  # chocolate machine
    "h": [40, 1],  # honey
    "H": [40, 2],
    "b": [41, 1, 40, 1],  # bear in honey
    "B": [41, 1, 40, 2],
    "e": [25, 1],  # egg
    "E": [25, 2],
    "j": [34, 1],  # jam
    "k": [42, 1],  # black candy
    "K": [42, 2],
    "w": [65, 1],  # wood box
    "W": [65, 2],
    "p": [39, 1],  # popping candy
    "P": [39, 2],
    "t": [43, 1],  # hard stone
    "T": [43, 2],
    "l": [50, 1],  # lamp
    "L": [50, 2],
    "u": [52, 2],  # mushroom
    "U": [52, 3],
    "x": [31, 1],  # white chocolate
    "a": [57, 1],  # mail box
    "A": [57, 2],
    "d": [70, 1],  # dog food bowl
    "D": [70, 2],
    "g": [66, 1, 3],  # cup holder
    "o": [27, 2, 3],  # colour stone
    "y": [68, 2],  # butter
    "r": [69, 1],  # ceramic tile
    "n": [67, 6],  # bowling (two by two, from this corner)
    "F": [51, 8],  # fruit dish (two by two)
    "q": [38, 1],  # marshmallow
    "Q": [38, 2],
    "z": [72, 2, 2],  # ice crusher
    "v": [56, 2, 1],  # cat nest
    "X": [59, 2],  # safe box (two by two)
    "O": [60, 1, 1, 2, 3, 4],  # potion (two by two)
    "J": [33, 2],  # jelly cake (two by two)
    "N": [14, 1, 53, 1],  # ice box on ice
    "R": [14, 1, 36, 1],  # ice brick on ice
    "Y": [14, 1, 16, 1, 1],  # vine on ice
    "G": [14, 1, 16, 1, 0],
    "f": [14, 1, 49, 1, 1],  # fence on ice
    "M": [35, 2, 1],  # magic stone
    "=": [23, 1],  # double box
    "^": [44, 1, 1],  # rocket shell
}

# Target kinds.
COLOR_A, COLOR_B, COLOR_C, COLOR_D, COLOR_E = 1, 2, 3, 4, 5
ICE, SNOW, CHOCOLATE = 9, 10, 11
COLOUR_STONE, JAM, MARSHMALLOW, POPPING, BEAR_HONEY, HARD_STONE = 23, 25, 26, 27, 28, 29
LAMP, FRUIT_DISH, CAT, MAIL, SAFE_BOX, POTION = 32, 33, 39, 40, 42, 43
WOOD_BOX, CUP, BOWLING, BUTTER, CERAMIC, DOG_FOOD, ICE_CRUSHER = 45, 46, 47, 48, 49, 50, 52

# Which drawing characters a target kind counts when its number is left to the drawing.
COUNTED = {
    ICE: "iIfNRYG",
    SNOW: "sS",
    CHOCOLATE: "cCx",
    COLOUR_STONE: "o",
    BEAR_HONEY: "bB",
    HARD_STONE: "tT",
    POPPING: "pP",
    WOOD_BOX: "wW",
    CERAMIC: "r",
    CUP: "g",
}



def board(*rows):
    assert len(rows) == 8, rows
    for row in rows:
        assert len(row) == 9, row
    return rows


PLAIN = board(*(["........."] * 8))

# Starting pieces, one letter a cell (colours A to D), the nine rows top row first (the spawner
# row included): the level format's preset pieces, which the board generator leaves alone.
PIECE_TYPES = {"A": 1, "B": 2, "C": 3, "D": 4}


def pieces(*rows):
    assert len(rows) == 9, rows
    for row in rows:
        assert len(row) == 9 and set(row) <= set(PIECE_TYPES), row
    return [[PIECE_TYPES[ch] for ch in row] for row in reversed(rows)]


def matched_cells(grid):
    """The cells in a line of three or more, or in a square of four (squares match here)."""
    out = set()
    rows, cols = len(grid), len(grid[0])
    for r in range(rows):
        for c in range(cols):
            v = grid[r][c]
            if c + 2 < cols and grid[r][c + 1] == v == grid[r][c + 2]:
                out |= {(c, r), (c + 1, r), (c + 2, r)}
            if r + 2 < rows and grid[r + 1][c] == v == grid[r + 2][c]:
                out |= {(c, r), (c, r + 1), (c, r + 2)}
            if c + 1 < cols and r + 1 < rows and grid[r][c + 1] == v == grid[r + 1][c] == grid[r + 1][c + 1]:
                out |= {(c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)}
    return out


def swapped(grid, a, b):
    out = [row[:] for row in grid]
    out[a[1]][a[0]], out[b[1]][b[0]] = out[b[1]][b[0]], out[a[1]][a[0]]
    return out


# Level 1's swap guide (assets/tables/ConfigGuide_TableData.json, "3_4|4_4") waits for a match, so
# the first board is fixed: nothing matches at the start and that swap makes one line of three.
LEVEL_1_GUIDE_SWAP = ((3, 4), (4, 4))
LEVEL_1_PIECES = pieces(
    "CBDABBACB",
    "BCCDADADC",
    "ADDCBDDCC",
    "BDACACABD",
    "ACBABDADD",
    "ACCBADDCB",
    "BBADDBACA",
    "AABCAADBD",
    "ABBDDCDDC")
# The three pieces column 4's spawner drops after that match (colour numbers, A is 1), so the
# move ends there: no further match, and the level's target is not met by the guide's move alone.
LEVEL_1_GUIDE_DROP = [1, 1, 2]
LEVEL_1_SPAWNER = 8 + 4 * 9  # row + column x rows


def after_guide_move():
    grid = swapped(LEVEL_1_PIECES, *LEVEL_1_GUIDE_SWAP)
    gone = matched_cells(grid)
    column = [grid[r][4] for r in range(9) if (4, r) not in gone] + LEVEL_1_GUIDE_DROP
    for r in range(9):
        grid[r][4] = column[r]
    return gone, grid


assert not matched_cells(LEVEL_1_PIECES)
assert after_guide_move()[0] == {(4, 3), (4, 4), (4, 5)}
assert not matched_cells(after_guide_move()[1])

# (colours, drawing, targets [(kind, count or None)], steps, extra keys)
LEVELS = [
    # 1-5: colours only.
    (4, PLAIN, [(COLOR_A, 12)], 16, {"color": LEVEL_1_PIECES,
                                           "fixedDrop": {str(LEVEL_1_SPAWNER): [v for t in LEVEL_1_GUIDE_DROP for v in (t, 0)]}}),
    (4, PLAIN, [(COLOR_A, 12), (COLOR_B, 12)], 18, {}),
    (5, PLAIN, [(COLOR_C, 18)], 23, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".........", "#.......#", "##.....##"),
     [(COLOR_A, 15), (COLOR_D, 15)], 23, {}),
    (5, PLAIN, [(COLOR_A, 18), (COLOR_B, 18), (COLOR_C, 18)], 21, {}),
    # 6-10: ice.
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".........", "..iiiii..", "........."), [(ICE, None)], 16, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".iii.iii.", ".iIi.iIi.", "........."), [(ICE, None)], 20, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..i...i..", ".iii.iii.", "iiiiiiiii", "#iiiiiii#"),
     [(ICE, None), (COLOR_B, 15)], 26, {}),
    (5, board(".........", ".........", ".........", "....i....",
              "...iii...", "..iiIii..", ".iiIIIii.", "iiiiiiiii"), [(ICE, None)], 28, {}),
    (5, board(".........", ".........", ".........", ".........",
              "IIIIIIIII", "I.......I", "IIIIIIIII", "IIIIIIIII"), [(ICE, None)], 24, {}),
    # 11-13: snow.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "...sss...", "..sssss..", "........."), [(SNOW, None)], 24, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".s.s.s.s.", ".S.S.S.S.", ".s.s.s.s.", "........."), [(SNOW, None)], 30, {}),
    (5, board(".........", ".........", ".........", ".........",
              "sssiiisss", "s.siiis.s", "iiiSSSiii", "iiiiiiiii"),
     [(SNOW, None), (ICE, None)], 29, {}),
    # 14: fences on ice.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..fff.fff", "iiiiiiiii", "iiiiiiiii"), [(ICE, None)], 28,
     {"fenceMatchEnable": 1, "fenceBreakMatch": 2}),
    # 15-16: chocolate.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..cc.cc..", ".ccc.ccc.", "........."), [(CHOCOLATE, None)], 16, {}),
    (5, board(".........", ".........", ".........", "....m....",
              ".........", "..cCcCc..", "...ccc...", "........."), [(CHOCOLATE, 14)], 23, {}),
    # 17: honey and bears.
    (5, board(".........", ".........", ".........", ".........",
              ".h.....h.", ".b.hhh.b.", ".h.hbh.h.", "........."), [(BEAR_HONEY, None)], 16, {}),
    # 18: eggs.
    (5, board(".........", ".........", ".........", ".........",
              "..e...e..", ".........", "....E....", "........."), [(COLOR_B, 30)], 19,
     {"eggNum": 3}),
    # 19: jam.
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".........", ".........", "jj.....jj"), [(JAM, 18)], 30, {}),
    # 20: ice, chocolate and fences.
    (5, board(".........", ".........", ".........", ".........",
              "..c...c..", "..ffiff..", "iiiiiiiii", "IIIiiiIII"),
     [(ICE, None), (CHOCOLATE, None)], 19, {"fenceMatchEnable": 1, "fenceBreakMatch": 2}),
    # 21-25: wood boxes, popping candy, hard stone, lamps.
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".W.W.W.W.", ".........", "........."), [(WOOD_BOX, 8)], 22, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "P.P.P.P.P", ".........", "........."), [(POPPING, 10)], 24, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..t.t.t..", ".t.t.t.t.", "........."), [(HARD_STONE, None)], 28, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".l.....l.", ".........", "....L....", "........."), [(LAMP, 3)], 26, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".l.....l.", ".W.W.W.W.", "iiiiiiiii", "........."),
     [(LAMP, 2), (WOOD_BOX, 8), (ICE, None)], 25, {}),
    # 26-30: mushrooms, white chocolate, mail, dog food.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..u...u..", ".........", "........."), [(COLOR_C, 30)], 21, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..x.x.x..", "...x.x...", "........."), [(CHOCOLATE, 5)], 15, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".a.....a.", ".........", "....A....", "........."), [(MAIL, 10)], 20, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..d...d..", ".........", "....D....", "........."), [(DOG_FOOD, 10)], 20, {}),
    (5, board(".........", ".........", ".........", "...t.t...",
              ".a.....a.", "..W.W.W..", "iiiiiiiii", "iiiiiiiii"),
     [(MAIL, 6), (WOOD_BOX, 6), (ICE, None)], 18, {}),
    # 31-35: cups, colour stones, butter, ceramic tiles, bowling.
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".g.g.g.g.", ".........", "........."), [(CUP, None)], 14, {}),
    (6, board(".........", ".........", ".........", ".........",
              ".........", ".o.o.o.o.", ".........", "........."), [(COLOUR_STONE, None)], 32, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..y.y.y..", ".........", "........."), [(BUTTER, 6)], 15, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..rrrrr..", "..rrrrr..", "........."), [(CERAMIC, None)], 22, {}),
    (5, board(".........", ".........", ".........", ".........",
              "...n.....", ".........", ".........", "........."), [(BOWLING, 1)], 12, {}),
    # 36-40: fruit dishes, marshmallow, ice crushers, cats, a mix.
    (5, board(".........", ".........", ".........", ".........",
              ".....F...", ".........", "..F......", "........."), [(FRUIT_DISH, 2)], 12, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".q.....q.", ".Q.....Q.", ".........", "........."), [(MARSHMALLOW, 999)], 43, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "z.....z..", ".........", "........."), [(ICE_CRUSHER, 2)], 13, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..v...v..", ".........", "........."), [(CAT, 2)], 14, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..g...g..", ".P.....P.", "iiiiiiiii", "iiiiiiiii"),
     [(CUP, None), (POPPING, 4), (ICE, None)], 15, {}),
    # 41-45: safe boxes, potions, jelly cakes, black candy, ice boxes.
    (5, board(".........", ".........", ".........", ".........",
              ".X.......", ".........", "....X....", "........."), [(SAFE_BOX, 2)], 17, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".....O...", ".........", ".O.......", "........."), [(POTION, 2)], 12, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".J...J...", ".........", "...J.....", "........."), [(COLOR_B, 30)], 23, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..kkkkk..", "....k....", "....k....", "........."), [(COLOR_A, 35)], 20, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".NN.N.NN.", ".........", "........."), [(ICE, None)], 12, {}),
    # 46-50: ice bricks, vines, rocket shells, double boxes, a mix.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..R.R.R..", ".........", "........."), [(ICE, None)], 12, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".YGYGYGY.", ".........", "........."), [(ICE, None)], 15, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..^...^..", ".........", "....^....", "........."), [(COLOR_A, 25)], 14, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".........", ".........", ".=..=..=.", ".=..=..=."), [(COLOR_A, 35)], 18, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".c.....c.", ".NN...RR.", "iiiiiiiii", "IIIIIIIII"),
     [(ICE, None), (CHOCOLATE, None)], 14, {}),
    # 51-60: magic stones, then the kinds together.
    (5, board(".........", ".........", ".........", ".........",
              ".........", "..iiMii..", "...iii...", "....i...."), [(ICE, None)], 12, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..u...u..", ".........", "iiiiiiiii", "iiiiiiiii"), [(ICE, None)], 16, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..l...l..", "..ssss...", "sSSsSSsSs", "........."), [(LAMP, 2), (SNOW, None)], 27, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".a.....d.", ".........", "..W.W.W..", "........."),
     [(MAIL, 4), (DOG_FOOD, 4), (WOOD_BOX, 6)], 20, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".h.....h.", ".b.t.t.b.", "iiiiiiiii", "........."),
     [(BEAR_HONEY, None), (HARD_STONE, None), (ICE, None)], 12, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..g.o.g..", ".........", ".rrrrrrr.", "........."),
     [(CUP, None), (COLOUR_STONE, None), (CERAMIC, None)], 24, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".y.....y.", "...PPP...", "iiiiiiiii", "IIIIIIIII"),
     [(BUTTER, 4), (POPPING, 6), (ICE, None)], 20, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".X.......", ".........", "....n....", "........."),
     [(SAFE_BOX, 1), (BOWLING, 1)], 14, {}),
    (5, board(".........", ".........", ".........", ".........",
              "..q...q..", ".z...z...", "iiiiiiiii", "iiiiiiiii"),
     [(MARSHMALLOW, 999), (ICE_CRUSHER, 2), (ICE, None)], 24, {}),
    (5, board(".........", ".........", ".........", ".........",
              ".c.W.W.c.", ".t.....t.", "IIIIIIIII", "IIIIIIIII"),
     [(ICE, None), (CHOCOLATE, None), (WOOD_BOX, 4), (HARD_STONE, None)], 17, {}),
]


def level_json(colours, drawing, targets, steps, extra, stars):
    rows = [[list(CELLS[ch]) for ch in line] for line in reversed(drawing)]
    rows.append([[1, 1] for _ in range(9)])  # the spawners along the top
    mission = []
    for kind, count in targets:
        if count is None:
            count = sum(line.count(ch) for line in drawing for ch in COUNTED[kind])
        mission += [kind, count]
    doc = {
        "eVersion": 4,
        "column": 9,
        "row": 9,
        "colorEnable": [1] * colours + [0] * (7 - colours),
    }
    extra = dict(extra)
    if "color" in extra:  # one group [piece type, no effect] a cell
        extra["color"] = [[v for t in row for v in (t, 0)] for row in extra["color"]]
    doc.update(extra)
    doc["element"] = rows
    doc["mission"] = mission
    doc["missionLimit"] = [0, steps] + stars
    return doc


def dump(doc):
    # One board row a line, as the other level files are written.
    lines = ["{"]
    items = list(doc.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if key in ("element", "color"):
            lines.append("  " + json.dumps(key) + ": [")
            for r, row in enumerate(value):
                cells = ",".join(json.dumps(c, separators=(",", ":")) for c in row)
                lines.append("    [" + cells + "]" + ("," if r + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append("  " + json.dumps(key) + ": " + json.dumps(value, separators=(", ", ": ")) + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    args = parser.parse_args()
    with open(os.path.join(args.assets, "tables", "ConfigLevel_TableData.json"), encoding="utf-8") as f:
        rows = {row["Id"]: row for row in json.load(f)["Datas"]}
    if len(LEVELS) != 60 or sorted(rows) != list(range(1, 61)):
        sys.exit("make_campaign_levels: 60 levels and 60 table rows are needed")
    for number, (colours, drawing, targets, steps, extra) in enumerate(LEVELS, start=1):
        row = rows[number]
        stars = [row["Score_star1"], row["Score_star2"], row["Score_star3"]]
        text = dump(level_json(colours, drawing, targets, steps, extra, stars))
        path = os.path.join(args.assets, "levels", "Level_%d.json" % number)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Build Tarnwick's demo data set.

Writes into OUTPUT_DIR (default: data/demo under the repository root):

  Main.Ini, Maps.Ini, Tilesets.ini, Pokémons.ini, Events.ini, HideShow.ini
  Tiles/Outdoor.bmp, Tiles/Indoor.bmp, Tiles/Cave.bmp
  Demo.gbc

Everything is original and made up here: the tile art is drawn by the code
below, the maps are typed in below, and Demo.gbc is a 256 KiB image that only
holds the tables the configuration files point at (it is not a playable
cartridge).  The output is deterministic: running the script twice gives
byte-identical files.

Usage: python3 tools/make_demo.py [OUTPUT_DIR]
"""

import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

TILE = 16
SHEET_COLS = 16
SHEET_ROWS = 6
SHEET_W = TILE * SHEET_COLS  # 256
SHEET_H = TILE * SHEET_ROWS  # 96


class Canvas:
    """A plain RGB picture, top row first."""

    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [fill] * (width * height)

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = c

    def get(self, x, y):
        return self.px[y * self.width + x]

    def bmp_bytes(self):
        """24-bit uncompressed Windows bitmap, bottom-up, rows padded to 4."""
        row_size = (self.width * 3 + 3) & ~3
        pad = bytes(row_size - self.width * 3)
        rows = []
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for x in range(self.width):
                r, g, b = self.px[y * self.width + x]
                line += bytes((b, g, r))
            rows.append(bytes(line) + pad)
        image = b"".join(rows)
        file_header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
        info_header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height,
                                  1, 24, 0, len(image), 2835, 2835, 0, 0)
        return file_header + info_header + image


class View:
    """A window onto a canvas: local coordinates, clipped to w x h."""

    def __init__(self, canvas, ox, oy, w, h):
        self.canvas, self.ox, self.oy, self.w, self.h = canvas, ox, oy, w, h

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.canvas.set(self.ox + x, self.oy + y, c)

    def get(self, x, y):
        return self.canvas.get(self.ox + x, self.oy + y)

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def frame(self, x, y, w, h, c):
        for xx in range(x, x + w):
            self.set(xx, y, c)
            self.set(xx, y + h - 1, c)
        for yy in range(y, y + h):
            self.set(x, yy, c)
            self.set(x + w - 1, yy, c)

    def paint(self, fn):
        """Colour every pixel with fn(x, y); fn may return None to skip."""
        for y in range(self.h):
            for x in range(self.w):
                c = fn(x, y)
                if c is not None:
                    self.set(x, y, c)

    def shape(self, inside, fill, outline):
        """Fill a region given by inside(x, y) and draw a one-pixel outline
        on its own border pixels."""
        mask = [[bool(inside(x, y)) for x in range(self.w)]
                for y in range(self.h)]

        def m(x, y):
            return 0 <= x < self.w and 0 <= y < self.h and mask[y][x]

        for y in range(self.h):
            for x in range(self.w):
                if not mask[y][x]:
                    continue
                edge = not (m(x - 1, y) and m(x + 1, y)
                            and m(x, y - 1) and m(x, y + 1))
                self.set(x, y, outline if edge else fill(x, y))

    def sprite(self, x0, y0, rows, colours):
        """Draw a little pixel pattern; '.' and ' ' are transparent."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in colours:
                    self.set(x0 + dx, y0 + dy, colours[ch])


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# A soft palette in the spirit of the handheld's colour screen.
INK = (40, 48, 56)
GRASS = (148, 208, 120)
GRASS_L = (188, 232, 152)
GRASS_D = (104, 172, 96)
GRASS_DD = (64, 128, 72)
TALL = (80, 160, 88)
TALL_L = (136, 200, 112)
TALL_D = (40, 104, 64)
PATH = (236, 216, 164)
PATH_L = (248, 236, 200)
PATH_D = (204, 176, 124)
WATER = (104, 160, 232)
WATER_L = (196, 228, 252)
WATER_D = (72, 124, 208)
FOAM = (232, 244, 252)
TREE = (72, 152, 88)
TREE_L = (128, 196, 104)
TREE_D = (40, 104, 72)
TRUNK = (160, 112, 72)
TRUNK_D = (112, 72, 48)
ROOF = (220, 96, 84)
ROOF_L = (244, 148, 124)
ROOF_D = (164, 60, 64)
LAB_ROOF = (96, 140, 212)
LAB_ROOF_L = (148, 184, 236)
LAB_ROOF_D = (56, 92, 168)
WALL = (246, 238, 214)
WALL_D = (214, 198, 168)
STONE = (176, 168, 156)
STONE_L = (212, 206, 194)
STONE_D = (124, 116, 108)
WOOD = (184, 124, 72)
WOOD_L = (216, 164, 104)
WOOD_D = (124, 80, 48)
GLASS = (148, 200, 240)
GLASS_L = (228, 244, 252)
FENCE = (250, 248, 236)
FENCE_D = (184, 176, 160)
RED = (232, 80, 88)
YELLOW = (248, 216, 80)
WHITE = (255, 252, 240)
ROCK = (168, 140, 112)
ROCK_L = (204, 180, 148)
ROCK_D = (116, 92, 72)
UNUSED_A = (200, 200, 204)
UNUSED_B = (224, 224, 228)


def tex(fn):
    """Precompute a 16 x 16 texture so that every tile sharing it lines up."""
    grid = [[fn(x, y) for x in range(TILE)] for y in range(TILE)]
    return lambda x, y: grid[y % TILE][x % TILE]


def _grass(x, y):
    specks_l = {(2, 3), (10, 1), (13, 8), (5, 11), (8, 6), (1, 13), (14, 14)}
    specks_d = {(x0, y0 + 1) for (x0, y0) in specks_l}
    if (x, y) in specks_l:
        return GRASS_L
    if (x, y) in specks_d:
        return GRASS_D
    return GRASS


def _path(x, y):
    if (x, y) in {(3, 2), (11, 5), (6, 9), (14, 12), (1, 14), (9, 14)}:
        return PATH_D
    if (x, y) in {(4, 2), (12, 5), (7, 9), (2, 14)}:
        return PATH_L
    return PATH


def _water(x, y, phase=0):
    # two rows of small wave marks per tile
    for (wx, wy) in ((2 + phase, 4), (10 + phase, 11)):
        dx = (x - wx) % 16
        if y == wy and 1 <= dx <= 3:
            return WATER_L
        if y == wy + 1 and dx in (0, 4):
            return WATER_L
    if (x + 2 * y) % 16 == 0 and y % 8 == 6:
        return WATER_D
    return WATER


GRASS_TEX = tex(_grass)
PATH_TEX = tex(_path)
WATER_TEX = tex(_water)
WATER2_TEX = tex(lambda x, y: _water(x, y, 4))


def _wall(x, y):
    if y % 4 == 3:
        return WALL_D
    return WALL


WALL_TEX = tex(_wall)


def _roof(pal):
    base, light, dark = pal

    def fn(x, y):
        row = y // 4
        seam = 0 if row % 2 == 0 else 4
        # overlapping shingles: a dark lower edge, a seam only in the
        # lower half of each row, a light upper edge
        if y % 4 == 3:
            return dark
        if x % 8 == seam and y % 4 == 2:
            return dark
        if y % 4 == 0 and (x - seam) % 8 not in (0, 7):
            return light
        if (x - seam) % 8 == 1 and y % 4 != 0:
            return light
        return base
    return tex(fn)


# ---------------------------------------------------------------------------
# Tile sheets
# ---------------------------------------------------------------------------

class TileSheet:
    """A 256 x 96 sheet of named 16 x 16 tiles.

    place() puts a w x h tile object at sheet column col, row row; a 1 x 1
    object is named by its own name, the parts of bigger ones by
    "name.RC" (R the row, C the column within the object).
    """

    def __init__(self, title):
        self.title = title
        self.canvas = Canvas(SHEET_W, SHEET_H, UNUSED_A)
        self.index = {}
        self.size = {}
        self.owner = [[None] * SHEET_COLS for _ in range(SHEET_ROWS)]
        self.walkable = set()

    def place(self, name, col, row, w, h, painter, walkable=False):
        assert name not in self.size, "tile %s placed twice" % name
        for r in range(row, row + h):
            for c in range(col, col + w):
                if not (0 <= c < SHEET_COLS and 0 <= r < SHEET_ROWS):
                    raise SystemExit("%s: tile %s leaves the sheet"
                                     % (self.title, name))
                if self.owner[r][c] is not None:
                    raise SystemExit("%s: tile %s overlaps %s"
                                     % (self.title, name, self.owner[r][c]))
                self.owner[r][c] = name
        self.size[name] = (w, h)
        for r in range(h):
            for c in range(w):
                part = name if (w, h) == (1, 1) else "%s.%d%d" % (name, r, c)
                self.index[part] = (row + r) * SHEET_COLS + col + c
                if walkable:
                    self.walkable.add(part)
        painter(View(self.canvas, col * TILE, row * TILE, w * TILE, h * TILE))

    def finish(self):
        """Mark the slots no object took with a light checker."""
        for r in range(SHEET_ROWS):
            for c in range(SHEET_COLS):
                if self.owner[r][c] is None:
                    v = View(self.canvas, c * TILE, r * TILE, TILE, TILE)
                    v.paint(lambda x, y: UNUSED_B
                            if (x // 4 + y // 4) % 2 else UNUSED_A)

    def tile(self, part):
        return self.index[part]


def bg(texture):
    return lambda v: v.paint(texture)


# --- outdoor painters -------------------------------------------------------

def paint_grass_tuft(v):
    v.paint(GRASS_TEX)
    tuft = ["d.d.d",
            ".ddd.",
            "..d.."]
    for (x, y) in ((2, 4), (9, 10)):
        v.sprite(x, y, tuft, {"d": GRASS_DD})
        v.set(x + 1, y, GRASS_D)


def paint_tall_grass(v):
    clump = ["...d....",
             "..dld..d",
             "..dmd.dl",
             ".dmlmddm",
             "dmmmmdmm",
             "dmlmmmlm",
             "ddmmmmmd",
             ".dddddd."]
    v.paint(lambda x, y: TALL)
    for (x, y) in ((0, 0), (8, 0), (4, 8), (12, 8), (-4, 8)):
        v.sprite(x, y, clump, {"d": TALL_D, "m": TALL, "l": TALL_L})


def paint_flowers(petal):
    def painter(v):
        v.paint(GRASS_TEX)
        for (cx, cy) in ((4, 4), (12, 11)):
            v.sprite(cx - 3, cy - 3,
                     [".ooo...",
                      "oppPoo.",
                      "opcpppo",
                      "oppcppo",
                      ".oppppo",
                      "..oppo.",
                      "...oo.."],
                     {"o": GRASS_DD, "p": petal, "P": WHITE, "c": YELLOW
                      if petal != YELLOW else (232, 132, 64)})
    return painter


def paint_water(texture):
    return lambda v: v.paint(texture)


def paint_shore(land, centre=None):
    """Water with a grass bank on the named sides ('n', 's', 'w', 'e')."""
    edge = 4
    radius = 5

    def water_depth(x, y):
        # distance from the bank into the water; negative is land
        d = 99.0
        if "n" in land:
            d = min(d, y - edge + 0.5)
        if "s" in land:
            d = min(d, (15 - y) - edge + 0.5)
        if "w" in land:
            d = min(d, x - edge + 0.5)
        if "e" in land:
            d = min(d, (15 - x) - edge + 0.5)
        # round outer corners
        for (sv, sh) in (("n", "w"), ("n", "e"), ("s", "w"), ("s", "e")):
            if sv in land and sh in land:
                cx = edge + radius if sh == "w" else 15 - edge - radius
                cy = edge + radius if sv == "n" else 15 - edge - radius
                inx = x < cx if sh == "w" else x > cx
                iny = y < cy if sv == "n" else y > cy
                if inx and iny:
                    d = min(d, radius - math.hypot(x - cx, y - cy) + 0.5)
        return d

    def fn(x, y):
        d = water_depth(x, y)
        if d < 0:
            return GRASS_TEX(x, y)
        if d < 1:
            return GRASS_DD
        if d < 2.5:
            return FOAM
        return WATER_TEX(x, y)

    def painter(v):
        v.paint(fn)
        if centre:
            centre(v)
    return painter


def paint_lily(v):
    v.paint(WATER_TEX)
    v.sprite(4, 5, ["..gggg..",
                    ".gGGGgg.",
                    "gGGgg.gg",
                    "gGgggggg",
                    ".gggggg.",
                    "..gggg.."],
             {"g": TREE, "G": TREE_L})
    v.set(8, 7, WATER)


def paint_tree(v):
    v.paint(GRASS_TEX)
    # ground shadow
    for y in range(26, 31):
        for x in range(6, 27):
            if ((x - 16) / 10.5) ** 2 + ((y - 28) / 2.6) ** 2 <= 1:
                v.set(x, y, GRASS_D)
    # trunk
    v.shape(lambda x, y: 12 <= x <= 19 and 18 <= y <= 29,
            lambda x, y: TRUNK_D if x >= 17 else TRUNK, INK)
    circles = [(16, 10.5, 9.8), (8.5, 15.5, 7.2), (23.5, 15.5, 7.2),
               (16, 17.5, 7.5), (11, 8.5, 6), (21, 8.5, 6)]

    def inside(x, y):
        return any((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
                   for (cx, cy, r) in circles)

    def leaf(x, y):
        if (x - 11) ** 2 + (y - 7) ** 2 <= 14:
            return TREE_L
        if y >= 19 or (x - 16) ** 2 + (y - 10) ** 2 >= 150:
            return TREE_D
        if (x * 3 + y * 5) % 11 == 0 and y > 9:
            return TREE_D
        if (x * 7 + y * 3) % 13 == 0 and y < 14:
            return TREE_L
        return TREE

    v.shape(inside, leaf, INK)


def paint_fence(v):
    v.paint(GRASS_TEX)
    for y in (4, 9):
        v.rect(0, y, 16, 3, FENCE)
        v.rect(0, y + 2, 16, 1, FENCE_D)
        for x in range(16):
            v.set(x, y - 1, INK)
            v.set(x, y + 3, INK)
    for x0 in (2, 10):
        v.shape(lambda x, y, x0=x0: x0 <= x <= x0 + 3 and 1 <= y <= 14,
                lambda x, y, x0=x0: FENCE_D if x == x0 + 2 else FENCE, INK)
    for x in range(16):
        v.set(x, 15, GRASS_D)


def paint_ledge(kind):
    """Grass with a one-way drop along the lower half of the tile."""
    def painter(v):
        v.paint(GRASS_TEX)
        left = 2 if kind == "l" else 0
        right = 13 if kind == "r" else 15
        for x in range(left, right + 1):
            top = 7 + (1 if (x // 4) % 2 else 0)
            if ((kind == "l" and x < left + 2)
                    or (kind == "r" and x > right - 2)):
                top += 2
            v.set(x, top, INK)
            v.set(x, top + 1, GRASS_L)
            for y in range(top + 2, 14):
                v.set(x, y, GRASS_DD if y >= 12 or x % 4 == 3 else GRASS_D)
            v.set(x, 14, INK)
            v.set(x, 15, GRASS_D)
        for x in (left, right):
            top = 9 + (1 if (x // 4) % 2 else 0)
            for y in range(top, 15):
                v.set(x, y, INK)
    return painter


def paint_bush(v):
    v.paint(GRASS_TEX)
    v.shape(lambda x, y: (x - 7.5) ** 2 + ((y - 8) * 1.15) ** 2 <= 46,
            lambda x, y: TREE_L if (x - 5) ** 2 + (y - 5) ** 2 < 8
            else (TREE_D if y > 11 else TREE), INK)


def paint_roof(pal, part_row, part_col):
    base, light, dark = pal
    texture = _roof(pal)

    def painter(v):
        v.paint(texture)
        if part_row == 0:            # ridge
            v.rect(0, 0, 16, 1, INK)
            v.rect(0, 1, 16, 3, dark)
            v.rect(0, 2, 16, 1, light)
        if part_row == 2:            # eave and its shadow
            v.rect(0, 11, 16, 1, dark)
            v.rect(0, 12, 16, 1, INK)
            v.rect(0, 13, 16, 3, WALL_D)
            v.rect(0, 15, 16, 1, shade(WALL_D, 0.9))
        if part_col == 0:
            v.rect(0, 0, 1, 13, INK)
            v.rect(1, 0, 1, 13, dark)
        if part_col == 2:
            v.rect(15, 0, 1, 13, INK)
            v.rect(14, 0, 1, 13, dark)
    return painter


def paint_roof_set(pal):
    def painter(v):
        for r in range(3):
            for c in range(3):
                paint_roof(pal, r, c)(View(v.canvas, v.ox + 16 * c,
                                           v.oy + 16 * r, 16, 16))
    return painter


def paint_chimney(v):
    v.paint(_roof((ROOF, ROOF_L, ROOF_D)))   # the roof's own shingles
    v.shape(lambda x, y: 4 <= x <= 11 and 1 <= y <= 13,
            lambda x, y: STONE_D if (y % 4 == 0 or (x + (y // 4) * 2) % 4 == 0)
            else STONE, INK)
    v.rect(3, 0, 10, 3, STONE_D)
    v.frame(3, 0, 10, 3, INK)


def paint_wall(part, base_row=False):
    def painter(v):
        v.paint(WALL_TEX)
        if base_row:
            paint_foundation(v, 0, 16)
        if part == "l":
            v.rect(0, 0, 1, 16, INK)
            v.rect(1, 0, 1, 16 if not base_row else 11, WALL_D)
        if part == "r":
            v.rect(15, 0, 1, 16, INK)
            v.rect(14, 0, 1, 16 if not base_row else 11, WALL_D)
    return painter


def paint_foundation(v, x0, x1):
    for x in range(x0, x1):
        v.set(x, 11, INK)
        for y in range(12, 16):
            c = STONE
            if y == 12:
                c = STONE_L
            if (x + (4 if y >= 14 else 0)) % 8 == 0:
                c = STONE_D
            if y == 15:
                c = STONE_D
            v.set(x, y, c)


def paint_door(v):
    # 32 x 32: wall around the door, the foundation beside its foot
    v.paint(WALL_TEX)
    paint_foundation(View(v.canvas, v.ox, v.oy + 16, 32, 16), 0, 32)
    v.rect(5, 3, 22, 29, INK)
    v.rect(6, 4, 20, 27, WOOD_D)
    v.rect(7, 5, 18, 26, WOOD)
    for (x, y, w, h) in ((9, 7, 14, 9), (9, 18, 14, 11)):
        v.rect(x, y, w, h, WOOD_D)
        v.rect(x + 1, y + 1, w - 2, h - 2, WOOD_L)
        v.rect(x + 1, y + h - 2, w - 2, 1, WOOD)
    v.rect(20, 17, 3, 3, YELLOW)
    v.set(20, 17, WHITE)
    v.rect(3, 30, 26, 2, STONE_D)
    v.rect(4, 30, 24, 1, STONE_L)


def paint_window(v):
    v.paint(WALL_TEX)
    v.rect(5, 5, 22, 20, INK)
    v.rect(6, 6, 20, 18, WOOD)
    v.rect(8, 8, 16, 14, GLASS)
    for i in range(8):
        v.set(10 + i, 19 - i, GLASS_L)
        v.set(11 + i, 19 - i, GLASS_L)
    v.rect(15, 8, 2, 14, WOOD)
    v.rect(8, 14, 16, 2, WOOD)
    # flower box
    v.rect(4, 24, 24, 5, INK)
    v.rect(5, 25, 22, 3, WOOD_D)
    for x in range(6, 26, 3):
        v.set(x, 23, RED)
        v.set(x + 1, 23, RED)
        v.set(x, 22, TREE)


def paint_sign(texture):
    def painter(v):
        v.paint(texture)
        for y in range(27, 31):
            for x in range(8, 25):
                if ((x - 16) / 8.5) ** 2 + ((y - 29) / 2) ** 2 <= 1:
                    v.set(x, y, GRASS_D if texture is GRASS_TEX else PATH_D)
        v.shape(lambda x, y: 14 <= x <= 17 and 17 <= y <= 29,
                lambda x, y: WOOD_D if x >= 16 else WOOD, INK)
        v.shape(lambda x, y: 4 <= x <= 27 and 5 <= y <= 20,
                lambda x, y: WOOD_L if y > 6 else WOOD, INK)
        v.rect(5, 19, 22, 1, WOOD)
        for (y, x0, x1) in ((9, 8, 23), (12, 8, 21), (15, 8, 18)):
            v.rect(x0, y, x1 - x0 + 1, 1, WOOD_D)
    return painter


def boulder_painter(ground, shadow, light, mid, dark):
    """A round boulder with its shadow, in the given ground texture and stone colours."""
    def paint(v):
        v.paint(ground)
        for y in range(24, 31):
            for x in range(3, 29):
                if ((x - 16) / 13) ** 2 + ((y - 27) / 3.5) ** 2 <= 1:
                    v.set(x, y, shadow)
        v.shape(lambda x, y: ((x - 15.5) / 13) ** 2 + ((y - 16) / 12) ** 2 <= 1,
                lambda x, y: light if (x - 10) ** 2 + (y - 10) ** 2 < 24
                else (dark if y > 21 or x > 24 else mid), INK)
        v.sprite(17, 12, ["d...", ".d..", ".dd.", "..d."], {"d": dark})
    return paint


def paint_mailbox(v):
    v.paint(GRASS_TEX)
    v.shape(lambda x, y: 7 <= x <= 9 and 8 <= y <= 15,
            lambda x, y: WOOD, INK)
    v.shape(lambda x, y: 3 <= x <= 13 and 2 <= y <= 9,
            lambda x, y: RED if y > 3 else shade(RED, 1.15), INK)
    v.rect(11, 0, 2, 4, YELLOW)
    v.set(12, 0, INK)


def paint_cliff_top(v):
    def fn(x, y):
        if (x * 5 + y * 3) % 17 == 0:
            return ROCK_D
        if (x * 3 + y * 7) % 19 == 0:
            return ROCK_L
        return mix(ROCK_L, GRASS_D, 0.35)
    v.paint(fn)


def cliff_face_px(x, y):
    col = (x + (y // 8) * 3) % 8
    if col == 0:
        return ROCK_D
    if col == 1:
        return ROCK_L
    return ROCK


def paint_cliff_face(v):
    v.paint(lambda x, y: ROCK_D if y < 2 else cliff_face_px(x, y))
    for x in range(16):
        v.set(x, 0, INK)


def paint_cliff_base(v):
    paint_cliff_face(v)
    for x in range(16):
        v.set(x, 12, INK)
        for y in range(13, 16):
            v.set(x, y, GRASS_D if y == 13 else GRASS_TEX(x, y))


def paint_cave_mouth(v):
    # a rock face 32 x 32 with a dark opening
    v.paint(cliff_face_px)
    for y in range(26, 32):
        for x in range(32):
            if y >= 28:
                v.set(x, y, GRASS_TEX(x, y) if y > 28 else GRASS_D)
            elif y == 26:
                v.set(x, y, INK)
    v.shape(lambda x, y: y >= 8 and (((x - 15.5) / 11) ** 2
                                      + ((y - 21) / 13) ** 2 <= 1)
            and y <= 28,
            lambda x, y: (24, 24, 32) if y > 12 else (56, 48, 48), INK)
    v.rect(6, 28, 20, 1, (24, 24, 32))


def build_outdoor():
    s = TileSheet("outdoor")
    walk = dict(walkable=True)
    s.place("grass", 0, 0, 1, 1, bg(GRASS_TEX), **walk)
    s.place("grass_tuft", 1, 0, 1, 1, paint_grass_tuft, **walk)
    s.place("tall_grass", 2, 0, 1, 1, paint_tall_grass, **walk)
    s.place("path", 3, 0, 1, 1, bg(PATH_TEX), **walk)
    s.place("path_pebbles", 4, 0, 1, 1, lambda v: (
        v.paint(PATH_TEX),
        v.sprite(3, 4, [".dd", "dLd", ".d."], {"d": PATH_D, "L": PATH_L}),
        v.sprite(10, 9, [".dd.", "dLLd", ".dd."], {"d": PATH_D, "L": PATH_L}),
        v.sprite(5, 12, ["dd"], {"d": PATH_D})), **walk)
    s.place("flowers_red", 5, 0, 1, 1, paint_flowers(RED), **walk)
    s.place("flowers_yellow", 6, 0, 1, 1, paint_flowers(YELLOW), **walk)
    s.place("water", 7, 0, 1, 1, paint_water(WATER_TEX))
    s.place("water2", 8, 0, 1, 1, paint_water(WATER2_TEX))
    s.place("fence", 9, 0, 1, 1, paint_fence)
    s.place("ledge_l", 10, 0, 1, 1, paint_ledge("l"))
    s.place("ledge", 11, 0, 1, 1, paint_ledge("m"))
    s.place("ledge_r", 12, 0, 1, 1, paint_ledge("r"))
    s.place("bush", 13, 0, 1, 1, paint_bush)
    s.place("cliff_top", 14, 0, 1, 1, paint_cliff_top)
    s.place("cliff_face", 15, 0, 1, 1, paint_cliff_face)

    # pond bank, 3 x 3 around a lily pad
    sides = [["nw", "n", "ne"], ["w", "", "e"], ["sw", "s", "se"]]

    def pond(v):
        for r in range(3):
            for c in range(3):
                sub = View(v.canvas, v.ox + 16 * c, v.oy + 16 * r, 16, 16)
                if r == 1 and c == 1:
                    paint_lily(sub)
                else:
                    paint_shore(sides[r][c])(sub)
    s.place("pond", 0, 1, 3, 3, pond)
    s.place("roof", 3, 1, 3, 3, paint_roof_set((ROOF, ROOF_L, ROOF_D)))
    s.place("lab_roof", 6, 1, 3, 3,
            paint_roof_set((LAB_ROOF, LAB_ROOF_L, LAB_ROOF_D)))
    s.place("tree", 9, 1, 2, 2, paint_tree)
    s.place("door", 11, 1, 2, 2, paint_door)
    s.place("window", 13, 1, 2, 2, paint_window)
    s.place("mailbox", 15, 1, 1, 1, paint_mailbox)
    s.place("chimney", 15, 2, 1, 1, paint_chimney)
    s.place("wall_l", 9, 3, 1, 1, paint_wall("l"))
    s.place("wall", 10, 3, 1, 1, paint_wall("m"))
    s.place("wall_r", 11, 3, 1, 1, paint_wall("r"))
    s.place("base_l", 12, 3, 1, 1, paint_wall("l", True))
    s.place("base", 13, 3, 1, 1, paint_wall("m", True))
    s.place("base_r", 14, 3, 1, 1, paint_wall("r", True))
    s.place("cliff_base", 15, 3, 1, 1, paint_cliff_base)
    s.place("sign", 0, 4, 2, 2, paint_sign(GRASS_TEX))
    s.place("sign_path", 2, 4, 2, 2, paint_sign(PATH_TEX))
    s.place("boulder", 4, 4, 2, 2,
            boulder_painter(GRASS_TEX, GRASS_D, STONE_L, STONE, STONE_D))
    s.place("cave_mouth", 6, 4, 2, 2, paint_cave_mouth)
    s.finish()
    return s


# --- indoor painters --------------------------------------------------------

FLOOR = (216, 168, 112)
FLOOR_2 = (204, 156, 100)
FLOOR_D = (160, 112, 72)
PAPER = (236, 224, 196)
PAPER_L = (246, 238, 220)
PAPER_D = (200, 184, 156)
TRIM = (136, 92, 64)
RUG = (200, 88, 96)
RUG_L = (232, 136, 128)
RUG_D = (144, 56, 72)
GOLD = (240, 200, 96)
VOID = (28, 28, 36)
METAL = (184, 192, 204)
METAL_L = (224, 228, 236)
METAL_D = (120, 128, 144)
SCREEN = (96, 184, 168)
SHEET = (244, 244, 252)
BLANKET = (96, 136, 216)
BLANKET_L = (144, 176, 240)
BLANKET_D = (64, 96, 176)


def _floor(x, y):
    row = y // 4
    if y % 4 == 3:
        return FLOOR_D
    if x == (row * 6 + 3) % 16:
        return FLOOR_D
    return FLOOR if row % 2 == 0 else FLOOR_2


def _paper(x, y):
    if x % 8 == 0:
        return PAPER_D
    if x % 8 == 4 and y % 4 == 1:
        return PAPER_L
    return PAPER


FLOOR_TEX = tex(_floor)
PAPER_TEX = tex(_paper)


def paint_wall_top(v):
    v.paint(PAPER_TEX)
    v.rect(0, 0, 16, 3, TRIM)
    v.rect(0, 3, 16, 1, INK)


def paint_skirting(v):
    v.paint(PAPER_TEX)
    v.rect(0, 10, 16, 1, INK)
    v.rect(0, 11, 16, 4, TRIM)
    v.rect(0, 11, 16, 1, WOOD_L)
    v.rect(0, 15, 16, 1, INK)


def paint_floor2(v):
    v.paint(FLOOR_TEX)
    v.sprite(5, 5, [".dd.", "d..d", ".dd."], {"d": FLOOR_D})


def paint_rug(v):
    # 48 x 48: border on the outside, pattern inside
    def fn(x, y):
        d = min(x, y, 47 - x, 47 - y)
        if d == 0 or d == 4:
            return RUG_D
        if d in (1, 3):
            return RUG
        if d == 2:
            return GOLD
        if (x + y) % 8 == 0 or (x - y) % 8 == 0:
            return RUG_L
        return RUG
    v.paint(fn)
    # the floor shows at the rounded outer corners
    for (cx, cy) in ((0, 0), (47, 0), (0, 47), (47, 47)):
        v.set(cx, cy, FLOOR_TEX(cx, cy))


def paint_in_window(v):
    v.paint(PAPER_TEX)
    v.rect(0, 0, 32, 3, TRIM)
    v.rect(0, 3, 32, 1, INK)
    v.rect(5, 7, 22, 20, INK)
    v.rect(6, 8, 20, 18, WHITE)
    v.rect(8, 10, 16, 14, GLASS)
    for i in range(9):
        v.set(10 + i, 21 - i, GLASS_L)
    v.rect(15, 10, 2, 14, WHITE)
    # curtains
    for y in range(6, 28):
        w = 4 if y < 20 else 3
        v.rect(4, y, w, 1, RUG_L)
        v.rect(28 - w, y, w, 1, RUG_L)
    v.rect(3, 5, 26, 2, TRIM)


def paint_table(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 2 <= x <= 29 and 4 <= y <= 21,
            lambda x, y: WOOD_L if y < 18 else WOOD, INK)
    for x0 in (4, 25):
        v.shape(lambda x, y, x0=x0: x0 <= x <= x0 + 2 and 21 <= y <= 29,
                lambda x, y: WOOD_D, INK)
    v.rect(3, 18, 26, 1, WOOD_D)
    v.rect(9, 8, 6, 5, WHITE)   # a book on the table
    v.frame(9, 8, 6, 5, FLOOR_D)
    v.sprite(20, 7, [".oo.", "oWWo", "oWWo", ".oo."],
             {"o": INK, "W": WHITE})


def paint_shelf(v):
    # 32 x 48: top against the wall, two rows of books, the bottom
    v.paint(PAPER_TEX)
    v.rect(0, 0, 32, 3, TRIM)
    v.rect(0, 3, 32, 1, INK)
    v.rect(1, 4, 30, 44, INK)
    v.rect(2, 5, 28, 42, WOOD)
    colours = [RED, BLANKET, YELLOW, TREE, RUG_L, BLANKET_L, WOOD_L]
    for shelf_y in (8, 21, 34):
        v.rect(2, shelf_y + 10, 28, 2, WOOD_D)
        x = 3
        i = shelf_y
        while x < 29:
            w = 2 + (i % 2)
            h = 7 + (i % 3)
            c = colours[i % len(colours)]
            v.rect(x, shelf_y + 10 - h, w, h, c)
            v.rect(x + w - 1, shelf_y + 10 - h, 1, h, shade(c, 0.75))
            x += w + (1 if i % 4 == 0 else 0)
            i += 3
    v.rect(2, 46, 28, 1, WOOD_D)


def paint_bed(v):
    # 32 x 48: head with pillow, blanket, foot
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 2 <= x <= 29 and 1 <= y <= 45,
            lambda x, y: WOOD, INK)
    v.rect(3, 2, 26, 4, WOOD_D)
    v.shape(lambda x, y: 4 <= x <= 27 and 6 <= y <= 42,
            lambda x, y: SHEET, INK)
    v.shape(lambda x, y: 7 <= x <= 24 and 8 <= y <= 15,
            lambda x, y: WHITE if y < 13 else PAPER_L, INK)
    v.shape(lambda x, y: 4 <= x <= 27 and 18 <= y <= 42,
            lambda x, y: BLANKET_L if y < 21 else
            (BLANKET_D if x > 24 or (y - 18) % 8 == 0 else BLANKET), INK)
    v.rect(3, 43, 26, 2, WOOD_D)


def paint_stairs(v):
    v.paint(FLOOR_TEX)
    v.rect(2, 0, 28, 32, INK)
    for i in range(6):
        y = 1 + i * 5
        v.rect(3, y, 26, 4, mix(WOOD_D, WOOD_L, i / 5))
        v.rect(3, y + 4, 26, 1, INK)
    v.rect(2, 0, 2, 32, TRIM)
    v.rect(28, 0, 2, 32, TRIM)


def paint_mat(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 2 <= x <= 29 and 8 <= y <= 27,
            lambda x, y: RUG_D if (y - 8) % 4 < 2 else RUG, INK)
    v.rect(4, 10, 24, 1, GOLD)
    v.rect(4, 25, 24, 1, GOLD)


def paint_plant(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 9 <= x <= 22 and 19 <= y <= 30
            and abs(x - 15.5) <= 7 - (y - 19) * 0.25,
            lambda x, y: (200, 112, 72) if y > 21 else (224, 144, 96), INK)
    leaves = [(16, 9, 6), (9, 12, 5), (23, 12, 5), (12, 5, 4), (20, 5, 4),
              (16, 15, 5)]
    v.shape(lambda x, y: y < 20 and any((x - cx) ** 2 + (y - cy) ** 2 <= r * r
                                        for cx, cy, r in leaves),
            lambda x, y: TREE_L if (x * 3 + y) % 7 == 0 or y < 6 else
            (TREE_D if y > 15 else TREE), INK)


def paint_tv(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 3 <= x <= 28 and 20 <= y <= 30,
            lambda x, y: WOOD if y > 21 else WOOD_L, INK)
    v.shape(lambda x, y: 5 <= x <= 26 and 2 <= y <= 21,
            lambda x, y: METAL_D, INK)
    v.rect(7, 4, 15, 13, INK)
    v.rect(8, 5, 13, 11, SCREEN)
    v.rect(9, 6, 4, 2, GLASS_L)
    v.rect(23, 6, 2, 2, RED)
    v.rect(23, 10, 2, 2, YELLOW)
    v.sprite(12, 0, ["d....d", ".d..d."], {"d": INK})


def paint_pc(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 1 <= x <= 30 and 16 <= y <= 30,
            lambda x, y: WOOD_L if y < 19 else WOOD, INK)
    v.shape(lambda x, y: 7 <= x <= 24 and 1 <= y <= 16,
            lambda x, y: METAL, INK)
    v.rect(9, 3, 14, 10, INK)
    v.rect(10, 4, 12, 8, (72, 120, 200))
    for y in (5, 7, 9):
        v.rect(11, y, 6 + y % 3, 1, GLASS_L)
    v.rect(6, 19, 20, 3, METAL_L)
    v.frame(6, 19, 20, 3, METAL_D)
    v.rect(4, 24, 24, 1, WOOD_D)


def paint_machine(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 2 <= x <= 29 and 1 <= y <= 29,
            lambda x, y: METAL_L if y < 4 else
            (METAL_D if x > 26 else METAL), INK)
    v.rect(5, 5, 22, 9, INK)
    v.rect(6, 6, 20, 7, SCREEN)
    for i, x in enumerate(range(7, 25, 2)):
        v.set(x, 11 - (i * 3) % 5, WHITE)
    for x, c in ((6, RED), (11, YELLOW), (16, TREE_L), (21, BLANKET_L)):
        v.rect(x, 17, 3, 3, c)
        v.frame(x, 17, 3, 3, INK)
    v.rect(6, 23, 20, 2, METAL_D)


def paint_counter(v):
    v.paint(PAPER_TEX)
    v.rect(0, 0, 32, 3, TRIM)
    v.rect(0, 3, 32, 1, INK)
    v.shape(lambda x, y: 0 <= x <= 31 and 12 <= y <= 31,
            lambda x, y: WOOD if y > 15 else WOOD_L, INK)
    v.rect(4, 13, 12, 4, METAL)
    v.frame(4, 13, 12, 4, METAL_D)
    v.rect(9, 8, 2, 6, METAL_D)
    v.rect(9, 8, 5, 2, METAL_D)
    for x0 in (3, 17):
        v.frame(x0, 19, 12, 10, WOOD_D)
        v.rect(x0 + 9, 23, 2, 2, GOLD)
    v.rect(22, 7, 6, 6, (96, 176, 96))  # a jar of herbs
    v.frame(22, 7, 6, 6, INK)


def paint_chair(v):
    v.paint(FLOOR_TEX)
    v.shape(lambda x, y: 3 <= x <= 12 and 2 <= y <= 13,
            lambda x, y: WOOD_D if y < 6 else WOOD, INK)
    v.rect(4, 13, 2, 3, INK)
    v.rect(10, 13, 2, 3, INK)


def paint_picture(v):
    v.paint(PAPER_TEX)
    v.rect(0, 0, 32, 3, TRIM)
    v.rect(0, 3, 32, 1, INK)
    v.rect(4, 6, 24, 16, INK)
    v.rect(5, 7, 22, 14, GOLD)
    v.rect(7, 9, 18, 10, (176, 216, 240))
    v.rect(7, 15, 18, 4, GRASS)
    v.shape(lambda x, y: ((x - 19) ** 2 + (y - 14) ** 2 <= 9) and y <= 16,
            lambda x, y: TREE, TREE_D)
    v.rect(10, 11, 3, 3, YELLOW)


def paint_clock(v):
    v.paint(PAPER_TEX)
    v.rect(0, 0, 16, 3, TRIM)
    v.rect(0, 3, 16, 1, INK)
    v.shape(lambda x, y: (x - 7.5) ** 2 + (y - 9.5) ** 2 <= 25,
            lambda x, y: WHITE, WOOD_D)
    v.rect(7, 6, 1, 4, INK)
    v.rect(8, 9, 3, 1, INK)


def build_indoor():
    s = TileSheet("indoor")
    walk = dict(walkable=True)
    s.place("floor", 0, 0, 1, 1, bg(FLOOR_TEX), **walk)
    s.place("floor2", 1, 0, 1, 1, paint_floor2, **walk)
    s.place("void", 2, 0, 1, 1, lambda v: v.paint(lambda x, y: VOID))
    s.place("wall_top", 3, 0, 1, 1, paint_wall_top)
    s.place("wall", 4, 0, 1, 1, bg(PAPER_TEX))
    s.place("wall_skirt", 5, 0, 1, 1, paint_skirting)
    s.place("chair", 6, 0, 1, 1, paint_chair)
    s.place("clock", 7, 0, 1, 1, paint_clock)
    s.place("rug", 0, 1, 3, 3, paint_rug, **walk)
    s.place("window", 3, 1, 2, 2, paint_in_window)
    s.place("table", 5, 1, 2, 2, paint_table)
    s.place("stairs", 7, 1, 2, 2, paint_stairs)
    s.place("mat", 9, 1, 2, 2, paint_mat, **walk)
    s.place("plant", 11, 1, 2, 2, paint_plant)
    s.place("tv", 13, 1, 2, 2, paint_tv)
    s.place("shelf", 3, 3, 2, 3, paint_shelf)
    s.place("bed", 5, 3, 2, 3, paint_bed)
    s.place("pc", 0, 4, 2, 2, paint_pc)
    s.place("machine", 7, 3, 2, 2, paint_machine)
    s.place("counter", 9, 3, 2, 2, paint_counter)
    s.place("picture", 11, 3, 2, 2, paint_picture)
    s.finish()
    return s


# --- cave painters ----------------------------------------------------------

CAVE = (176, 148, 120)
CAVE_L = (204, 180, 152)
CAVE_D = (136, 108, 88)
CROCK = (120, 92, 76)
CROCK_L = (156, 124, 100)
CROCK_D = (80, 60, 52)
CTOP = (96, 76, 68)


def _cave_floor(x, y):
    if (x, y) in {(3, 3), (12, 6), (7, 11), (14, 14), (1, 9)}:
        return CAVE_D
    if (x, y) in {(4, 3), (13, 6), (8, 11)}:
        return CAVE_L
    return CAVE


CAVE_TEX = tex(_cave_floor)


def _cave_top(x, y):
    if (x * 5 + y * 3) % 13 == 0:
        return CROCK_D
    if (x * 3 + y * 7) % 17 == 0:
        return CROCK_L
    return CTOP


CTOP_TEX = tex(_cave_top)


def paint_rock_face(v):
    def fn(x, y):
        col = (x + (y // 6) * 5) % 8
        if col == 0:
            return CROCK_D
        if col == 1:
            return CROCK_L
        return CROCK
    v.paint(fn)


def paint_rock_face_top(v):
    paint_rock_face(v)
    for x in range(16):
        bump = (x // 3) % 2
        for y in range(0, 4 + bump):
            v.set(x, y, CTOP_TEX(x, y))
        v.set(x, 4 + bump, INK)


def paint_rock_face_base(v):
    paint_rock_face(v)
    for x in range(16):
        top = 11 + (x // 4) % 2
        v.set(x, top, INK)
        for y in range(top + 1, 16):
            v.set(x, y, CAVE_D if y == top + 1 else CAVE_TEX(x, y))


def paint_rock_edge(side):
    """Cave rock whose east ("e") or west ("w") side drops to the floor."""
    def painter(v):
        v.paint(CTOP_TEX)
        for y in range(16):
            for i in range(5):
                x = 11 + i if side == "e" else 4 - i
                if i == 0:
                    c = INK
                elif (y + i) % 6 == 0:
                    c = CROCK_D
                else:
                    c = CROCK_L if i == 1 else CROCK
                v.set(x, y, c)
    return painter


def paint_ladder(v):
    v.paint(CAVE_TEX)
    v.shape(lambda x, y: 4 <= x <= 27 and 2 <= y <= 29,
            lambda x, y: (28, 24, 28), INK)
    for x0 in (8, 21):
        v.rect(x0, 0, 3, 30, WOOD)
        v.rect(x0 + 2, 0, 1, 30, WOOD_D)
    for y in range(3, 29, 6):
        v.rect(8, y, 16, 2, WOOD_L)
        v.rect(8, y + 2, 16, 1, WOOD_D)


def paint_exit(v):
    v.paint(CAVE_TEX)
    for y in range(32):
        for x in range(32):
            d = ((x - 15.5) / 13) ** 2 + ((y - 15.5) / 12) ** 2
            if d <= 1:
                v.set(x, y, mix(WHITE, PATH, min(1.0, d * 1.2)))
            elif d <= 1.25:
                v.set(x, y, CAVE_L)


def paint_stalagmite(v):
    v.paint(CAVE_TEX)
    for y in range(25, 31):
        for x in range(5, 27):
            if ((x - 16) / 11) ** 2 + ((y - 28) / 2.5) ** 2 <= 1:
                v.set(x, y, CAVE_D)
    v.shape(lambda x, y: y <= 28 and abs(x - 15.5) <= (y - 2) * 0.42,
            lambda x, y: CROCK_L if x < 14 else
            (CROCK_D if x > 18 else CROCK), INK)


def paint_cave_water(v):
    def fn(x, y):
        c = WATER_TEX(x, y)
        return shade(c, 0.8)
    v.paint(fn)


def build_cave():
    s = TileSheet("cave")
    walk = dict(walkable=True)
    s.place("floor", 0, 0, 1, 1, bg(CAVE_TEX), **walk)
    s.place("floor2", 1, 0, 1, 1, lambda v: (
        v.paint(CAVE_TEX),
        v.sprite(3, 5, [".dd.", "dLLd", ".dd."], {"d": CAVE_D, "L": CAVE_L}),
        v.sprite(10, 11, [".d", "dL"], {"d": CAVE_D, "L": CAVE_L})), **walk)
    s.place("rock", 2, 0, 1, 1, bg(CTOP_TEX))
    s.place("rock_face_top", 3, 0, 1, 1, paint_rock_face_top)
    s.place("rock_face", 4, 0, 1, 1, paint_rock_face)
    s.place("rock_face_base", 5, 0, 1, 1, paint_rock_face_base)
    s.place("water", 6, 0, 1, 1, paint_cave_water)
    s.place("rock_edge_e", 7, 0, 1, 1, paint_rock_edge("e"))
    s.place("rock_edge_w", 8, 0, 1, 1, paint_rock_edge("w"))
    s.place("boulder", 0, 1, 2, 2,
            boulder_painter(CAVE_TEX, CAVE_D, CROCK_L, CROCK, CROCK_D))
    s.place("ladder", 2, 1, 2, 2, paint_ladder)
    s.place("exit", 4, 1, 2, 2, paint_exit, **walk)
    s.place("stalagmite", 6, 1, 2, 2, paint_stalagmite)
    s.finish()
    return s


# ---------------------------------------------------------------------------
# Blocks: 4 x 4 tiles each, 16 bytes in the ROM
# ---------------------------------------------------------------------------

class BlockSet:
    def __init__(self, sheet):
        self.sheet = sheet
        self.names = []
        self.grids = {}

    def add(self, name, base, *puts):
        """base: a tile name for all 16 places, or four strings of four
        space-separated tile names.  puts: (object, col, row) placing a
        whole object (or a single part "name.RC") at that tile."""
        assert name not in self.grids, "block %s defined twice" % name
        if isinstance(base, str):
            grid = [[base] * 4 for _ in range(4)]
        else:
            grid = [row.split() for row in base]
        for (obj, col, row) in puts:
            w, h = self.sheet.size.get(obj, (1, 1))
            for r in range(h):
                for c in range(w):
                    part = obj if (w, h) == (1, 1) else "%s.%d%d" % (obj, r, c)
                    grid[row + r][col + c] = part
        for row in grid:
            assert len(row) == 4, "block %s: rows need four tiles" % name
            for part in row:
                assert part in self.sheet.index, \
                    "block %s: unknown tile %s" % (name, part)
        assert len(grid) == 4
        self.names.append(name)
        self.grids[name] = grid

    def value(self, name):
        """The map cell value of a block: its number plus one."""
        return self.names.index(name) + 1

    def table(self, raw=None):
        data = bytearray()
        for name in self.names:
            for row in self.grids[name]:
                for part in row:
                    data.append(self.sheet.tile(part))
        if raw:
            data += raw
        return bytes(data)


def stack(a, b, rows_a=2):
    """A grid of rows_a rows of tile a over the rest of tile b."""
    return [" ".join([a] * 4)] * rows_a + [" ".join([b] * 4)] * (4 - rows_a)


def outdoor_blocks(s):
    b = BlockSet(s)
    b.add("grass", ["grass grass_tuft grass grass",
                    "grass grass grass grass",
                    "grass grass grass grass_tuft",
                    "grass_tuft grass grass grass"])
    b.add("lawn", "grass")
    b.add("tall_grass", "tall_grass")
    b.add("path", "path")
    b.add("path_pebbles", ["path path path path",
                           "path path_pebbles path path",
                           "path path path path",
                           "path path path path_pebbles"])
    b.add("flowers", ["flowers_red flowers_yellow flowers_red flowers_yellow",
                      "flowers_yellow flowers_red flowers_yellow flowers_red",
                      "flowers_red flowers_yellow flowers_red flowers_yellow",
                      "flowers_yellow flowers_red flowers_yellow flowers_red"])
    b.add("trees", "grass", ("tree", 0, 0), ("tree", 2, 0), ("tree", 0, 2),
          ("tree", 2, 2))
    b.add("trees_left", "grass", ("tree", 0, 0), ("tree", 0, 2))
    b.add("trees_right", "grass", ("tree", 2, 0), ("tree", 2, 2))
    b.add("trees_top", "grass", ("tree", 0, 0), ("tree", 2, 0))
    b.add("trees_bottom", "grass", ("tree", 0, 2), ("tree", 2, 2))
    b.add("tree_path", "path", ("tree", 0, 0), ("tree", 2, 0))
    # a pond, 3 x 3 blocks
    nw, n, ne = "pond.00", "pond.01", "pond.02"
    w, c, e = "pond.10", "pond.11", "pond.12"
    sw, so, se = "pond.20", "pond.21", "pond.22"
    wa, wb = "water", "water2"
    b.add("pond_nw", [f"{nw} {n} {n} {n}", f"{w} {wa} {wb} {wa}",
                      f"{w} {wb} {wa} {wb}", f"{w} {wa} {wb} {wa}"])
    b.add("pond_n", [f"{n} {n} {n} {n}", f"{wa} {wb} {wa} {wb}",
                     f"{wb} {wa} {wb} {wa}", f"{wa} {wb} {wa} {wb}"])
    b.add("pond_ne", [f"{n} {n} {n} {ne}", f"{wb} {wa} {wb} {e}",
                      f"{wa} {wb} {wa} {e}", f"{wb} {wa} {wb} {e}"])
    b.add("pond_w", [f"{w} {wb} {wa} {wb}", f"{w} {wa} {c} {wa}",
                     f"{w} {wb} {wa} {wb}", f"{w} {wa} {wb} {wa}"])
    b.add("pond", [f"{wa} {wb} {wa} {wb}", f"{wb} {wa} {wb} {wa}",
                   f"{wa} {wb} {c} {wb}", f"{wb} {wa} {wb} {wa}"])
    b.add("pond_e", [f"{wb} {wa} {wb} {e}", f"{wa} {c} {wa} {e}",
                     f"{wb} {wa} {wb} {e}", f"{wa} {wb} {wa} {e}"])
    b.add("pond_sw", [f"{w} {wa} {wb} {wa}", f"{w} {wb} {wa} {wb}",
                      f"{w} {wa} {wb} {wa}", f"{sw} {so} {so} {so}"])
    b.add("pond_s", [f"{wb} {wa} {wb} {wa}", f"{wa} {wb} {wa} {wb}",
                     f"{wb} {wa} {wb} {wa}", f"{so} {so} {so} {so}"])
    b.add("pond_se", [f"{wa} {wb} {wa} {e}", f"{wb} {wa} {wb} {e}",
                      f"{wa} {wb} {wa} {e}", f"{so} {so} {so} {se}"])
    # houses: a roof row of blocks over a wall row of blocks
    for kind in ("roof", "lab_roof"):
        r = kind
        b.add(kind + "_l", [f"{r}.00 {r}.01 {r}.01 {r}.01",
                            f"{r}.10 {r}.11 {r}.11 {r}.11",
                            f"{r}.10 {r}.11 {r}.11 {r}.11",
                            f"{r}.20 {r}.21 {r}.21 {r}.21"])
        b.add(kind + "_m", [f"{r}.01 {r}.01 {r}.01 {r}.01",
                            f"{r}.11 {r}.11 {r}.11 {r}.11",
                            f"{r}.11 {r}.11 {r}.11 {r}.11",
                            f"{r}.21 {r}.21 {r}.21 {r}.21"])
        b.add(kind + "_r", [f"{r}.01 {r}.01 {r}.01 {r}.02",
                            f"{r}.11 {r}.11 {r}.11 {r}.12",
                            f"{r}.11 {r}.11 {r}.11 {r}.12",
                            f"{r}.21 {r}.21 {r}.21 {r}.22"])
    b.add("roof_chimney", ["roof.01 roof.01 roof.01 roof.01",
                           "roof.11 roof.11 chimney roof.11",
                           "roof.11 roof.11 roof.11 roof.11",
                           "roof.21 roof.21 roof.21 roof.21"])
    wall_rows = ["wall wall wall wall"] * 3 + ["base base base base"]
    b.add("wall_l_window", ["wall_l wall wall wall", "wall_l wall wall wall",
                            "wall_l wall wall wall", "base_l base base base"],
          ("window", 1, 0))
    b.add("wall_window", wall_rows, ("window", 1, 0))
    b.add("wall_r_window", ["wall wall wall wall_r", "wall wall wall wall_r",
                            "wall wall wall wall_r", "base base base base_r"],
          ("window", 1, 0))
    # door in the right half of the block: event cell (1, 1) of the block
    b.add("wall_door", wall_rows, ("door", 2, 2))
    b.add("wall_l_door", ["wall_l wall wall wall", "wall_l wall wall wall",
                          "wall_l wall wall wall", "base_l base base base"],
          ("door", 2, 2))
    b.add("wall_r_door", ["wall wall wall wall_r", "wall wall wall wall_r",
                          "wall wall wall wall_r", "base base base base_r"],
          ("door", 0, 2))
    b.add("sign", "grass", ("sign", 2, 2))
    b.add("sign_path", "path", ("sign_path", 0, 2))
    b.add("mailbox", "grass", ("mailbox", 3, 1), ("flowers_red", 0, 3),
          ("flowers_yellow", 1, 3))
    b.add("fence", stack("grass", "grass", 1), ("fence", 0, 1),
          ("fence", 1, 1), ("fence", 2, 1), ("fence", 3, 1))
    b.add("ledge_l", "grass", ("ledge_l", 0, 1), ("ledge", 1, 1),
          ("ledge", 2, 1), ("ledge", 3, 1))
    b.add("ledge", "grass", ("ledge", 0, 1), ("ledge", 1, 1), ("ledge", 2, 1),
          ("ledge", 3, 1))
    b.add("ledge_r", "grass", ("ledge", 0, 1), ("ledge", 1, 1),
          ("ledge", 2, 1), ("ledge_r", 3, 1))
    b.add("bushes", "grass", ("bush", 0, 1), ("bush", 1, 1), ("bush", 2, 1),
          ("bush", 3, 1))
    b.add("boulder", "grass", ("boulder", 1, 1))
    b.add("tall_grass_top", stack("tall_grass", "grass"))
    b.add("cliff", "cliff_top")
    b.add("cliff_face", ["cliff_top cliff_top cliff_top cliff_top",
                         "cliff_top cliff_top cliff_top cliff_top",
                         "cliff_face cliff_face cliff_face cliff_face",
                         "cliff_base cliff_base cliff_base cliff_base"])
    b.add("cave_entrance", ["cliff_top cliff_top cliff_top cliff_top",
                            "cliff_top cliff_top cliff_top cliff_top",
                            "cliff_face cliff_face cliff_face cliff_face",
                            "cliff_base cliff_base cliff_base cliff_base"],
          ("cave_mouth", 2, 2))
    b.add("path_flowers", ["path path path path",
                           "path path path path",
                           "flowers_red flowers_yellow flowers_red "
                           "flowers_yellow",
                           "grass grass grass grass"])
    # Kept last on purpose: a block whose tile numbers lie past the 96 tiles
    # of the sheet (0x60, 0x7F, 0xA0, 0xFF).  The editor draws such tiles as
    # tile 0, so the block looks like plain grass; it tests that rule.
    return b, bytes([0x60, 0x00, 0x00, 0x7F,
                     0x00, 0xA0, 0x00, 0x00,
                     0x00, 0x00, 0xFF, 0x00,
                     0x61, 0x00, 0x00, 0x00])


def indoor_blocks(s):
    b = BlockSet(s)
    wall = ["wall_top wall_top wall_top wall_top", "wall wall wall wall",
            "wall wall wall wall",
            "wall_skirt wall_skirt wall_skirt wall_skirt"]
    b.add("floor", ["floor floor floor floor", "floor floor floor floor2",
                    "floor floor floor floor", "floor2 floor floor floor"])
    b.add("wall", wall)
    b.add("wall_window", wall, ("window", 1, 0))
    b.add("wall_clock", wall, ("clock", 1, 0))
    b.add("wall_picture", wall, ("picture", 1, 0))
    b.add("shelves", wall, ("shelf.00", 0, 0), ("shelf.01", 1, 0),
          ("shelf.10", 0, 1), ("shelf.11", 1, 1), ("shelf.10", 0, 2),
          ("shelf.11", 1, 2), ("shelf.20", 0, 3), ("shelf.21", 1, 3),
          ("shelf.00", 2, 0), ("shelf.01", 3, 0),
          ("shelf.10", 2, 1), ("shelf.11", 3, 1), ("shelf.10", 2, 2),
          ("shelf.11", 3, 2), ("shelf.20", 2, 3), ("shelf.21", 3, 3))
    b.add("wall_counter", wall, ("counter", 0, 2), ("counter", 2, 2),
          ("wall", 0, 1), ("wall", 1, 1))
    b.add("table", "floor", ("chair", 0, 1), ("table", 1, 0),
          ("chair", 3, 1), ("floor2", 1, 3))
    b.add("table_left", "floor", ("table", 2, 0), ("chair", 1, 1))
    b.add("table_right", "floor", ("table", 0, 0), ("chair", 2, 1))
    b.add("table_long", "floor", ("table", 0, 0), ("table", 2, 0))
    b.add("tv", "floor", ("tv", 0, 0))
    b.add("pc", "floor", ("pc", 2, 0))
    b.add("plant_left", "floor", ("plant", 0, 0))
    b.add("plant_right", "floor", ("plant", 2, 0))
    b.add("bed", "floor", ("bed.00", 0, 0), ("bed.01", 1, 0),
          ("bed.10", 0, 1), ("bed.11", 1, 1), ("bed.10", 0, 2),
          ("bed.11", 1, 2), ("bed.20", 0, 3), ("bed.21", 1, 3))
    b.add("stairs", "floor", ("stairs", 2, 0))
    b.add("stairs_wall", wall, ("stairs", 2, 2), ("stairs.00", 2, 0),
          ("stairs.01", 3, 0), ("stairs.10", 2, 1), ("stairs.11", 3, 1))
    b.add("mat", "floor", ("mat", 0, 2))
    b.add("mat_right", "floor", ("mat", 2, 2))
    b.add("machine", "floor", ("machine", 0, 0), ("machine", 2, 0))
    b.add("machine_one", "floor", ("machine", 0, 0))
    b.add("rug_nw", ["floor floor floor floor", "floor floor floor floor",
                     "floor floor rug.00 rug.01", "floor floor rug.10 rug.11"])
    b.add("rug_ne", ["floor floor floor floor", "floor floor floor floor",
                     "rug.01 rug.02 floor floor", "rug.11 rug.12 floor floor"])
    b.add("rug_sw", ["floor floor rug.10 rug.11", "floor floor rug.20 rug.21",
                     "floor floor floor floor", "floor floor floor floor"])
    b.add("rug_se", ["rug.11 rug.12 floor floor", "rug.21 rug.22 floor floor",
                     "floor floor floor floor", "floor floor floor floor"])
    b.add("void", "void")
    return b


def cave_blocks(s):
    b = BlockSet(s)
    b.add("floor", ["floor floor floor floor", "floor floor2 floor floor",
                    "floor floor floor floor", "floor floor floor floor2"])
    b.add("rock", "rock")
    b.add("rock_e", ["rock rock rock rock_edge_e"] * 4)
    b.add("rock_w", ["rock_edge_w rock rock rock"] * 4)
    b.add("rock_we", ["rock_edge_w rock rock rock_edge_e"] * 4)
    b.add("rock_face", ["rock rock rock rock",
                        "rock_face_top rock_face_top rock_face_top "
                        "rock_face_top",
                        "rock_face rock_face rock_face rock_face",
                        "rock_face_base rock_face_base rock_face_base "
                        "rock_face_base"])
    b.add("boulder", "floor", ("boulder", 1, 1))
    b.add("stalagmites", "floor", ("stalagmite", 0, 0),
          ("stalagmite", 2, 2))
    b.add("ladder", "floor", ("ladder", 2, 0))
    b.add("exit", "floor", ("exit", 0, 2))
    b.add("water", "water")
    b.add("water_edge", stack("floor", "water"))
    return b


# ---------------------------------------------------------------------------
# Maps
# ---------------------------------------------------------------------------

class DemoMap:
    def __init__(self, name, category, tileset, blocks, rows, legend,
                 comment):
        self.name = name
        self.category = category
        self.tileset = tileset
        self.blocks = blocks
        self.rows = rows
        self.comment = comment
        self.width = len(rows[0])
        self.height = len(rows)
        for r, line in enumerate(rows):
            if len(line) != self.width:
                raise SystemExit("%s: row %d is %d wide, not %d"
                                 % (name, r, len(line), self.width))
        if not (1 <= self.width <= 60 and 1 <= self.height <= 60):
            raise SystemExit("%s: %d x %d is not within 1..60"
                             % (name, self.width, self.height))
        if self.width * self.height > 3001:
            raise SystemExit("%s: %d cells is more than 3001"
                             % (name, self.width * self.height))
        self.cells = bytearray()
        for line in rows:
            for ch in line:
                if ch not in legend:
                    raise SystemExit("%s: no block for %r" % (name, ch))
                self.cells.append(blocks.value(legend[ch]))
        self.warps = []
        self.signs = []
        self.people = []
        self.encounters = None
        self.map_id = None

    def tiles_at(self, ex, ey):
        """The four tile names under event cell (ex, ey)."""
        bx, by = ex // 2, ey // 2
        assert 0 <= bx < self.width and 0 <= by < self.height, \
            "%s: event cell (%d, %d) is off the map" % (self.name, ex, ey)
        block = self.blocks.names[self.cells[by * self.width + bx] - 1]
        grid = self.blocks.grids[block]
        tx, ty = (ex % 2) * 2, (ey % 2) * 2
        return [grid[ty + r][tx + c] for r in range(2) for c in range(2)]

    def warp(self, x, y, warp_to, bank, number):
        names = self.tiles_at(x, y)
        if not any(n.split(".")[0] in ("door", "mat", "stairs", "cave_mouth",
                                       "exit", "ladder") for n in names):
            raise SystemExit("%s: warp at (%d, %d) is on %s, not on a way "
                             "out" % (self.name, x, y, names))
        self.warps.append(bytes((y, x, warp_to, bank, number)))

    def sign(self, x, y, kind, text_block, text_bank, on=None):
        names = self.tiles_at(x, y)
        want = on or ("sign", "sign_path", "mailbox")
        if kind == 0 and not any(n.split(".")[0] in want for n in names):
            raise SystemExit("%s: sign at (%d, %d) is on %s"
                             % (self.name, x, y, names))
        if kind != 0 and not all(n in self.blocks.sheet.walkable
                                 for n in names):
            raise SystemExit("%s: hidden item at (%d, %d) is on %s"
                             % (self.name, x, y, names))
        self.signs.append(bytes((y, x, kind, text_block, text_bank)))

    def person(self, x, y, picture, facing, movement, text_block,
               text_bank, flag=None, function=0, unknown=(0, 0, 0), on=None):
        names = self.tiles_at(x, y)
        if on:
            if not any(n.split(".")[0] in on for n in names):
                raise SystemExit("%s: person at (%d, %d) is not on %s"
                                 % (self.name, x, y, on))
        elif not all(n in self.blocks.sheet.walkable for n in names):
            raise SystemExit("%s: person at (%d, %d) stands on %s"
                             % (self.name, x, y, names))
        if flag is None:
            flag_bytes = (255, 255)
        else:
            flag_bytes = (flag, 6)
        self.people.append(bytes((picture, y + 4, x + 4, facing, movement,
                                  unknown[0], unknown[1], function,
                                  unknown[2], text_block, text_bank)
                                 + flag_bytes))


# Made-up map numbers used by the warps: bank 26, maps 1..7.
MAP_BANK = 26


def build_maps(out_b, in_b, cave_b):
    maps = []

    town_legend = {
        "T": "trees", "[": "trees_left", "]": "trees_right",
        "^": "trees_top", "_": "trees_bottom",
        ".": "grass", ",": "lawn", ":": "path", ";": "path_pebbles",
        "f": "flowers", "*": "path_flowers",
        "a": "roof_l", "b": "roof_chimney", "c": "roof_r", "m": "roof_m",
        "A": "lab_roof_l", "M": "lab_roof_m", "C": "lab_roof_r",
        "d": "wall_l_window", "e": "wall_door", "g": "wall_r_window",
        "h": "wall_l_door", "w": "wall_window", "k": "wall_r_door",
        "1": "pond_nw", "2": "pond_n", "3": "pond_ne",
        "4": "pond_w", "5": "pond", "6": "pond_e",
        "7": "pond_sw", "8": "pond_s", "9": "pond_se",
        "S": "sign", "P": "sign_path", "x": "mailbox", "=": "fence",
        "o": "boulder", "u": "bushes",
    }
    town = DemoMap(
        "Fernhollow Town", "Demo Towns", 1, out_b, [
            "TTTTTTTT]::[TTTTTTTT",
            "T.,..,..P::.,..,...T",
            "T.abc...::::..ac...T",
            "T.deg..x::::..hg...T",
            "T.f::....::....:f..T",
            "T.::::::::::::::::.T",
            "T.:ff...,::,...ff:.T",
            "T.:..,..::::..,..:.T",
            "T.:.123.::::.AMMC:.T",
            "T.:.456.::::.dweg:.T",
            "T.:.789.::::...::..T",
            "T.:.....::;:::::...T",
            "T.:::::::::..P.....T",
            "T.......::......TT.T",
            "T====...::..uuu.TT.T",
            "Tffff..*::*......,.T",
            "T,..,...ff.....f...T",
            "TTTTTTTTTTTTTTTTTTTT",
        ], town_legend,
        "Fernhollow Town: the demo's home town, with the player's house, "
        "Quill Cottage, Willow Lab and a pond; the road north is Route 1.")
    maps.append(town)

    route_legend = {
        "T": "trees", "[": "trees_left", "]": "trees_right",
        ".": "grass", ",": "lawn", ":": "path", ";": "path_pebbles",
        "t": "tall_grass", "v": "tall_grass_top", "f": "flowers",
        "<": "ledge_l", "-": "ledge", ">": "ledge_r",
        "C": "cliff", "F": "cliff_face", "K": "cave_entrance",
        "S": "sign", "P": "sign_path", "o": "boulder", "u": "bushes",
        "p": "tree_path",
    }
    route = DemoMap(
        "Route 1", "Demo Routes", 1, out_b, [
            "CCCCCCCCCC",
            "FFFFFKFFFF",
            "T....::..T",
            "T.S.::,..T",
            "T...:..ttT",
            "Tt.::..ttT",
            "Ttt:.o.ttT",
            "Ttt::...,T",
            "T.<-->:..T",
            "T....::..T",
            "T.f..:...T",
            "T...::ttt]",
            "[tt.:.tttT",
            "Ttt.:..ttT",
            "Tvv.::.vvT",
            "T..<-:->.T",
            "T...,:...T",
            "T.u..::..T",
            "TT....:..T",
            "Ttt..::.fT",
            "Tttt.:...T",
            "Ttt..::..T",
            "T....o::.T",
            "T.<--->:.T",
            "T.....::.T",
            "T.f..::ttT",
            "T...::.ttT",
            "Ttt.:..ttT",
            "Tttt::...T",
            "T...:.<>.T",
            "T,..::...T",
            "T.u..:.,.T",
            "T.....:P.T",
            "T.f..::..T",
            "T....::..T",
            "TTTT]::[TT",
        ], route_legend,
        "Route 1: a winding road from Fernhollow Town (south) up to "
        "Echo Cave (north); tall grass, ledges and two signs.")
    maps.append(route)

    in_legend = {
        "w": "wall", "W": "wall_window", "c": "wall_clock",
        "p": "wall_picture", "s": "shelves", "k": "wall_counter",
        "H": "stairs_wall", ".": "floor", "t": "table", "L": "table_left",
        "R": "table_right", "T": "table_long", "v": "tv", "q": "pc",
        "<": "plant_left", ">": "plant_right", "b": "bed", "=": "stairs",
        "m": "mat",
        "n": "mat_right", "x": "machine", "y": "machine_one",
        "1": "rug_nw", "2": "rug_ne", "3": "rug_sw", "4": "rug_se",
        "#": "void",
    }
    house1 = DemoMap(
        "Hearth House 1F", "Demo Interiors", 2, in_b, [
            "kkWpcH",
            "<.LR.v",
            "...12.",
            "..n34>",
        ], in_legend,
        "Hearth House 1F: the player's home; kitchen, television, a rug "
        "and stairs up.")
    maps.append(house1)

    house2 = DemoMap(
        "Hearth House 2F", "Demo Interiors", 2, in_b, [
            "swWcH",
            "b.q.<",
            ".v12.",
            "..34.",
        ], in_legend,
        "Hearth House 2F: the player's room, with bed, PC and bookshelf.")
    maps.append(house2)

    lab = DemoMap(
        "Willow Lab", "Demo Interiors", 2, in_b, [
            "ssWpss",
            "xy..yx",
            "<....>",
            ".LTR..",
            "......",
            "x...12",
            "<.nm34",
        ], in_legend,
        "Willow Lab: Professor Willow's research lab; shelves, machines "
        "and the rival waiting by the table.")
    maps.append(lab)

    cottage = DemoMap(
        "Quill Cottage", "Demo Interiors", 2, in_b, [
            "sWwpk",
            "..t.>",
            "<..v.",
            ".n..<",
        ], in_legend,
        "Quill Cottage: the neighbour's house; its events are not mapped "
        "yet.")
    maps.append(cottage)

    cave_legend = {
        "#": "rock", "[": "rock_e", "]": "rock_w", "|": "rock_we",
        "F": "rock_face", ".": "floor", "o": "boulder",
        "i": "stalagmites", "L": "ladder", "E": "exit", "~": "water",
        "_": "water_edge",
    }
    cave = DemoMap(
        "Echo Cave", "Demo Dungeons", 3, cave_b, [
            "##############",
            "[FFFFFFFFFFFF]",
            "[..i...o...L.]",
            "[.......|F...]",
            "[..__...|.o..]",
            "[..~~...F....]",
            "[........i...]",
            "[...o........]",
            "FFFF.....FFFFF",
            "[i...........]",
            "[.....E...i..]",
            "##############",
        ], cave_legend,
        "Echo Cave: a small cave north of Route 1 with boulders, "
        "a pool and a ladder down (the floor below is not part of the demo).")
    maps.append(cave)

    for number, m in enumerate(maps, start=1):
        m.map_id = (MAP_BANK, number)
    return maps


def add_events(maps):
    by_name = {m.name: m for m in maps}
    town = by_name["Fernhollow Town"]
    route = by_name["Route 1"]
    house1 = by_name["Hearth House 1F"]
    house2 = by_name["Hearth House 2F"]
    lab = by_name["Willow Lab"]
    cottage = by_name["Quill Cottage"]
    cave = by_name["Echo Cave"]

    def dest(m):
        return m.map_id

    # Fernhollow Town: doors of the three buildings
    town.warp(7, 7, 1, *dest(house1))        # player's house door
    town.warp(29, 7, 1, *dest(cottage))      # Quill Cottage door
    town.warp(31, 19, 1, *dest(lab))         # Willow Lab door
    town.sign(16, 3, 0, 0x41, 0x66)          # town sign by the north road
    town.sign(15, 6, 0, 0x42, 0x66, on=("mailbox",))  # player's mailbox
    town.sign(26, 25, 0, 0x43, 0x66)         # lab sign
    town.person(20, 13, 3, 0, 2, 0x50, 0x66)                 # villager
    town.person(11, 27, 8, 1, 5, 0x51, 0x66)                 # girl by fence
    town.person(33, 21, 15, 0, 0, 0x52, 0x66, flag=12)       # lab aide
    town.person(7, 27, 24, 2, 3, 0x53, 0x66)                 # fisherman

    # Hearth House 1F
    house1.warp(5, 7, 1, *dest(town))       # doormat
    house1.warp(11, 1, 1, *dest(house2))     # stairs up
    house1.sign(10, 2, 0, 0x60, 0x67, on=("tv",))
    house1.person(2, 4, 2, 0, 0, 0x61, 0x67)                 # mother
    # Hearth House 2F
    house2.warp(9, 1, 2, *dest(house1))      # stairs down
    house2.sign(5, 2, 0, 0x62, 0x67, on=("pc",))
    house2.sign(0, 1, 0, 0x63, 0x67, on=("shelf",))
    house2.sign(6, 6, 7, 0x64, 0x67)         # hidden item under the rug
    # Willow Lab
    lab.warp(5, 13, 3, *dest(town))          # doormat, left half
    lab.warp(6, 13, 3, *dest(town))          # doormat, right half
    for x in (0, 1, 2, 3, 8, 9, 10, 11):
        lab.sign(x, 1, 0, 0x70, 0x68, on=("shelf",))
    lab.sign(2, 2, 0, 0x71, 0x68, on=("machine",))
    lab.person(5, 4, 5, 0, 0, 0x72, 0x68)                    # Prof. Willow
    lab.person(8, 8, 6, 2, 0, 0x73, 0x68, flag=7)           # rival
    lab.person(3, 10, 10, 1, 4, 0x74, 0x68)                   # aide
    # three balls on the long table
    for n, x in enumerate((4, 5, 6)):
        lab.person(x, 6, 37, 0, 0, 0x75 + n, 0x68, flag=1 + n, function=3,
                   on=("table",))

    # Route 1
    route.warp(11, 3, 1, *dest(cave))        # cave mouth
    route.sign(5, 7, 0, 0x80, 0x69)          # "Route 1" sign
    route.sign(14, 65, 0, 0x81, 0x69)        # sign at the south end
    route.sign(16, 13, 7, 0x82, 0x69)        # hidden item behind a tree
    route.person(9, 19, 20, 1, 2, 0x83, 0x69)                # youngster
    route.person(13, 33, 22, 2, 3, 0x84, 0x69)               # bug catcher
    route.person(12, 48, 37, 0, 0, 0x85, 0x69, flag=0, function=3)  # potion
    route.person(5, 61, 14, 0, 6, 0x86, 0x69)                # old man

    # Echo Cave
    cave.warp(12, 21, 1, *dest(route))       # way out to Route 1
    cave.warp(23, 4, 1, MAP_BANK, 8)         # ladder to a floor not in demo
    cave.sign(10, 18, 7, 0x90, 0x6A)         # hidden item
    cave.person(13, 15, 30, 3, 1, 0x91, 0x6A)                 # hiker
    cave.person(25, 9, 37, 0, 0, 0x92, 0x6A, flag=4, function=3)  # item

    # Quill Cottage keeps no event entry on purpose.
    assert not cottage.warps and not cottage.signs and not cottage.people


def add_encounters(maps):
    by_name = {m.name: m for m in maps}
    # (level, species) slots: morning, day, night tables of seven slots
    by_name["Route 1"].encounters = [
        [(2, 16), (2, 19), (3, 161), (3, 16), (2, 19), (4, 16), (4, 161)],
        [(2, 16), (2, 19), (3, 161), (3, 19), (3, 16), (4, 161), (5, 21)],
        [(2, 163), (2, 19), (3, 163), (3, 19), (3, 19), (4, 163), (5, 163)],
    ]
    by_name["Echo Cave"].encounters = [
        [(5, 74), (5, 41), (6, 74), (6, 41), (6, 74), (7, 95), (8, 74)],
        [(5, 74), (5, 41), (6, 74), (6, 41), (6, 74), (7, 95), (8, 74)],
        [(5, 41), (5, 41), (6, 74), (6, 41), (7, 41), (7, 95), (8, 41)],
    ]
    for m in maps:
        if m.encounters is None:
            continue
        assert len(m.encounters) == 3
        for table in m.encounters:
            assert len(table) == 7
            for level, species in table:
                assert 2 <= level <= 8 and 1 <= species <= 251


# ---------------------------------------------------------------------------
# The ROM image
# ---------------------------------------------------------------------------

ROM_SIZE = 256 * 1024

START_MENU_CALLS = [76800, 76811, 76829, 76841, 76846, 76866, 76871, 76876]
START_MENU_CALL = bytes((0xCD, 0x67, 0x6C))
FREE_MARTS_AT = 90705
FREE_MARTS_BYTES = bytes((0xCD, 0x8A, 0x62))  # the call Gold keeps there

BLOCK_TABLE_AT = {1: 0x18000, 2: 0x18800, 3: 0x18C00}
MAP_AREA = 0x24000
EVENT_AREA = 0x26000
ENCOUNTER_AREA = 0x2A000


class Rom:
    def __init__(self, size):
        self.data = bytearray([0xFF]) * size
        self.regions = []

    def put(self, start, data, what):
        end = start + len(data)
        if start < 0 or end > len(self.data):
            raise SystemExit("%s: %d..%d lies outside the ROM"
                             % (what, start, end - 1))
        for (s, e, w) in self.regions:
            if start < e and s < end:
                raise SystemExit("%s (%#x..%#x) overlaps %s (%#x..%#x)"
                                 % (what, start, end - 1, w, s, e - 1))
        self.regions.append((start, end, what))
        self.data[start:end] = data


def cartridge_header():
    """0x100..0x14F: entry point, an empty logo area, the title and sizes.

    The logo bytes stay zero and the licensee fields are empty: this image
    is not a cartridge of any published game."""
    h = bytearray(0x50)
    h[0x00:0x04] = bytes((0x00, 0xC3, 0x50, 0x01))   # nop; jp $0150
    title = b"TARNWICK DEMO"
    h[0x34:0x34 + len(title)] = title
    h[0x43] = 0x80          # works on the colour handheld
    h[0x47] = 0x10          # MBC3 with timer, RAM and battery
    h[0x48] = 0x03          # 256 KiB ROM
    h[0x49] = 0x03          # 32 KiB RAM
    h[0x4A] = 0x01
    h[0x4B] = 0x00
    h[0x4C] = 0x00
    return h


def build_rom(maps, tilesets):
    rom = Rom(ROM_SIZE)
    header = cartridge_header()
    rom.put(0x100, header, "cartridge header")
    rom.put(0x150, b"Tarnwick demo data. Not a game: this image only holds "
            b"made-up maps, blocks, events and encounters for the editor's "
            b"demo.\x00", "note")

    # Start menu: eight calls, with no-operation bytes in between
    menu = bytearray(START_MENU_CALLS[-1] + 4 - START_MENU_CALLS[0])
    for at in START_MENU_CALLS:
        menu[at - START_MENU_CALLS[0]:at - START_MENU_CALLS[0] + 3] = \
            START_MENU_CALL
    menu[-1] = 0xC9          # ret
    rom.put(START_MENU_CALLS[0], menu, "start menu calls")
    rom.put(FREE_MARTS_AT, FREE_MARTS_BYTES, "mart price call")

    layout = {"tilesets": {}, "maps": {}, "events": {}, "encounters": {}}

    # Block tables.  The editor builds one block image more than "Blocks"
    # says, so the 16 bytes after each table belong to it too (left 0xFF).
    for number, (blocks, raw) in tilesets.items():
        table = blocks.table(raw)
        count = len(table) // 16
        at = BLOCK_TABLE_AT[number]
        rom.put(at, table + bytes([0xFF]) * 16,
                "block table of tileset %d" % number)
        layout["tilesets"][number] = (at, count)

    # Map cells, packed one after another with a small gap
    at = MAP_AREA
    for m in maps:
        rom.put(at, bytes(m.cells), "cells of %s" % m.name)
        layout["maps"][m.name] = at
        at += len(m.cells)
        at = (at + 0x10) & ~0x0F

    # Event tables: [warp count][warps][0][sign count][signs][person count]
    # [people], the count bytes in front of each table as the game has them.
    at = EVENT_AREA
    for m in maps:
        if not (m.warps or m.signs or m.people):
            continue
        for table, size in ((m.warps, 5), (m.signs, 5), (m.people, 13)):
            assert len(table) < 50
            assert all(len(r) == size for r in table)
        blob = bytearray()
        blob.append(len(m.warps))
        warp_at = at + len(blob)
        blob += b"".join(m.warps)
        blob.append(0)                      # no step triggers
        blob.append(len(m.signs))
        sign_at = at + len(blob)
        blob += b"".join(m.signs)
        blob.append(len(m.people))
        people_at = at + len(blob)
        blob += b"".join(m.people)
        rom.put(at, bytes(blob), "events of %s" % m.name)
        layout["events"][m.name] = (warp_at, sign_at, people_at)
        at += len(blob)
        at = (at + 0x10) & ~0x0F

    # Encounter tables: a 5-byte head (map bank, map number, and the three
    # encounter rates) before the 42 bytes the editor reads.
    at = ENCOUNTER_AREA
    for m in maps:
        if m.encounters is None:
            continue
        head = bytes((m.map_id[0], m.map_id[1], 25, 25, 20))
        body = bytes(b for table in m.encounters
                     for slot in table for b in slot)
        assert len(body) == 42
        rom.put(at, head + body, "encounters of %s" % m.name)
        layout["encounters"][m.name] = at + len(head)
        at += len(head) + len(body)
        at = (at + 0x10) & ~0x0F

    # Header checksums: 0x14D over 0x134..0x14C, 0x14E..0x14F over all
    # other bytes of the image.
    c = 0
    for b in rom.data[0x134:0x14D]:
        c = (c - b - 1) & 0xFF
    rom.data[0x14D] = c
    rom.data[0x14E] = rom.data[0x14F] = 0
    total = sum(rom.data) & 0xFFFF
    rom.data[0x14E] = total >> 8
    rom.data[0x14F] = total & 0xFF
    return rom, layout


# ---------------------------------------------------------------------------
# Configuration files
# ---------------------------------------------------------------------------

def ini_text(sections):
    lines = []
    for name, entries in sections:
        lines.append("[%s]" % name)
        for key, value in entries:
            lines.append("%s=%s" % (key, value))
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def hexa(n):
    return "$%X" % n


def build_inis(maps, layout, tileset_files):
    files = {}

    categories = []
    for m in maps:
        if m.category not in categories:
            categories.append(m.category)
    files["Main.Ini"] = [
        (cat, [(str(i), m.name) for i, m in enumerate(
            [m for m in maps if m.category == cat], start=1)])
        for cat in categories]

    # Map records: some as the editor's Save writes them (capital keys,
    # "$" offsets), one as its New writes them (capitals, decimal), others
    # typed by hand (small letters).
    style = {
        "Fernhollow Town": ("editor", True),
        "Route 1": ("editor", False),
        "Hearth House 1F": ("hand", True),
        "Hearth House 2F": ("hand", False),
        "Willow Lab": ("editor", True),
        "Quill Cottage": ("hand", False),
        "Echo Cave": ("editor", True),
    }
    records = []
    for m in maps:
        kind, use_hex = style[m.name]
        at = layout["maps"][m.name]
        offset = hexa(at) if use_hex else str(at)
        if kind == "editor":
            keys = ("Start Offset", "X Size", "Y Size")
        else:
            keys = ("Start offset", "X size", "Y size")
        records.append((m.name, [(keys[0], offset), (keys[1], m.width),
                                 (keys[2], m.height), ("Tileset", m.tileset),
                                 ("Comment", m.comment)]))
    files["Maps.Ini"] = records

    tiles = []
    for number in sorted(layout["tilesets"]):
        at, count = layout["tilesets"][number]
        offset = str(at) if number == 2 else hexa(at)
        tiles.append((str(number), [("Blocks", count),
                                    ("Start offset", offset),
                                    ("Tiles", tileset_files[number])]))
    files["Tilesets.ini"] = tiles

    wild = [("Settings", [("Grid", 0), ("First Map", "Fernhollow Town")])]
    for m in maps:
        if m.name in layout["encounters"]:
            at = layout["encounters"][m.name]
            if m.name == "Route 1":
                wild.append((m.name, [("Start Offset", hexa(at))]))
            else:
                wild.append((m.name, [("Start offset", str(at))]))
    files["Pokémons.ini"] = wild

    # Event entries: as the Ini editor writes them ("$", capital "Offset")
    # or as the event table rebuild writes them (decimal, small "offset").
    events = []
    rebuilt = {"Route 1", "Hearth House 1F", "Echo Cave"}
    for m in maps:
        if m.name not in layout["events"]:
            continue
        w, s, p = layout["events"][m.name]
        if m.name in rebuilt:
            entries = [("Warps", len(m.warps)), ("Warp offset", w),
                       ("Singposts", len(m.signs)), ("Singpost offset", s),
                       ("Peoples", len(m.people)), ("People offset", p)]
        else:
            entries = [("Warps", len(m.warps)), ("Singposts", len(m.signs)),
                       ("Peoples", len(m.people)),
                       ("Warp Offset", hexa(w)), ("Singpost Offset", hexa(s)),
                       ("People Offset", hexa(p))]
        events.append((m.name, entries))
    files["Events.ini"] = events

    files["HideShow.ini"] = [("Hidden/Shown", [
        ("0", "potion ball on Route 1"),
        ("1", "first starter ball in the lab"),
        ("2", "second starter ball in the lab"),
        ("3", "third starter ball in the lab"),
        ("4", "item ball in Echo Cave"),
        ("7", "rival in the lab"),
        ("12", "lab aide outside the lab"),
        ("20", "mother at the door"),
        ("33", "hiker blocking Echo Cave"),
        ("64", "old man on Route 1"),
        ("100", "fisherman at the pond"),
        ("200", "rival on Route 1"),
        ("255", "always hidden"),
    ])]
    return files


# ---------------------------------------------------------------------------

def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "data", "demo")

    outdoor, indoor, cave = build_outdoor(), build_indoor(), build_cave()
    out_blocks, out_raw = outdoor_blocks(outdoor)
    in_blocks = indoor_blocks(indoor)
    cave_blocks_ = cave_blocks(cave)
    assert 40 <= len(out_blocks.names) + 1 <= 64
    assert 24 <= len(in_blocks.names) <= 40

    maps = build_maps(out_blocks, in_blocks, cave_blocks_)
    add_events(maps)
    add_encounters(maps)

    tilesets = {1: (out_blocks, out_raw), 2: (in_blocks, b""),
                3: (cave_blocks_, b"")}
    rom, layout = build_rom(maps, tilesets)
    # Written the Windows way.  The cave's name differs in case from the file
    # (Tiles/Cave.bmp) on purpose: the editor looks tile sheets up without
    # regard to case, and the demo shows it.
    tile_files = {1: "Tiles\\Outdoor.bmp", 2: "Tiles\\Indoor.bmp",
                  3: "Tiles\\cave.bmp"}
    inis = build_inis(maps, layout, tile_files)

    os.makedirs(os.path.join(out, "Tiles"), exist_ok=True)
    outputs = {
        os.path.join("Tiles", "Outdoor.bmp"): outdoor.canvas.bmp_bytes(),
        os.path.join("Tiles", "Indoor.bmp"): indoor.canvas.bmp_bytes(),
        os.path.join("Tiles", "Cave.bmp"): cave.canvas.bmp_bytes(),
        "Demo.gbc": bytes(rom.data),
    }
    for name, sections in inis.items():
        outputs[name] = ini_text(sections)
    for name, data in outputs.items():
        # file names as UTF-8 bytes, so "Pokémons.ini" is the same name
        # whatever the locale
        path = os.path.join(os.fsencode(out), name.encode("utf-8"))
        with open(path, "wb") as f:
            f.write(data)
    for start, end, what in sorted(rom.regions):
        print("%06X..%06X  %s" % (start, end - 1, what))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Draws the picture at the left of the installer's and uninstaller's first
and last pages: the product mark (see make_art.py) on the dark red of the
windows' title bands, with a few sparkles of a cleaned surface. Drawn from
shapes, not scaled from pixels, once per screen setting the installer
chooses from (sidebar-<dpi>.bmp), with a PNG copy of each for looking at.

    make_installer_art.py <output folder>

The installer's page shows the picture in a box of 109 x 193 dialog units,
164 x 314 pixels at 96 dots per inch; at other settings the box grows with
the dialog font and the installer takes the picture drawn for the setting
(Vesperlock.nsi, ChooseSidebar), so that it is shown at its own size rather
than stretched. Deterministic: same script, same bytes."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (  # noqa: E402
    RED_BOTTOM, RED_TOP, TITLE_EDGE, TITLE_TOP, WHITE, Image, in_disc, in_power_symbol, in_round_rect, mix, paint,
    png_bytes, round_rect_distance)

# The picture at 96 dots per inch, and the settings it is drawn for: 100, 125,
# 150 and 200 per cent.
BASE_WIDTH, BASE_HEIGHT = 164, 314
DPIS = (96, 120, 144, 192)

DEEP = (58, 6, 14)
GLOW = (236, 120, 120)
SHADOW = (40, 4, 10)


def size_at(dpi):
    return round(BASE_WIDTH * dpi / 96), round(BASE_HEIGHT * dpi / 96)


def in_sparkle(cx, cy, r):
    """A four-pointed star: two thin diamonds across each other."""
    def shape(u, v):
        dx, dy = abs(u - cx), abs(v - cy)
        return dx / r + dy / (0.22 * r) <= 1 or dx / (0.22 * r) + dy / r <= 1
    return shape


def sidebar(dpi):
    width, height = size_at(dpi)
    s = width / BASE_WIDTH
    img = Image(width, height)

    # The background: the title band's red running into a deep red, with a
    # soft light behind the mark.
    cx, cy = width / 2, 104 * s
    for y in range(height):
        base = mix(TITLE_TOP, DEEP, (y / (height - 1)) ** 0.8)
        for x in range(width):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (92 * s)
            img.px[y][x] = mix(base, GLOW, 0.38 * math.exp(-d * d * 2.2))

    # The mark: the program's logo turned over (a red power symbol on a white
    # tile), with a shadow under it.
    half = 40 * s
    box = (int(cx - half - 8 * s), int(cy - half - 8 * s), int(cx + half + 12 * s), int(cy + half + 14 * s))
    # A soft shadow: rings of the tile's outline, each a little wider and fainter.
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            d = round_rect_distance(x + 0.5, y + 0.5, cx - half + 1 * s, cy - half + 5 * s, cx + half + 1 * s,
                                    cy + half + 5 * s, 18 * s)
            if d < 6 * s:
                img.blend(x, y, SHADOW, 0.5 * min(1.0, (6 * s - d) / (6 * s)))
    paint(img, in_round_rect(cx - half, cy - half, cx + half, cy + half, 18 * s), lambda x, y: WHITE, box=box)
    symbol_red = lambda x, y: mix(RED_TOP, RED_BOTTOM, (y - (cy - half)) / (2 * half))
    paint(img, in_power_symbol(cx, cy + 1 * s, 2 * half), symbol_red, box=box)

    # Sparkles around the mark, large to small.
    white = lambda x, y: WHITE
    for sx, sy, r in ((cx + 50, cy - 46, 11), (cx - 52, cy + 30, 8), (cx + 46, cy + 40, 6), (cx - 40, cy - 50, 5)):
        px, py = cx + (sx - cx) * s, cy + (sy - cy) * s
        r *= s
        paint(img, in_sparkle(px, py, r), white, box=(int(px - r - 1), int(py - r - 1), int(px + r + 2), int(py + r + 2)))

    # A thin light rule and three dots lower down, the page's quiet end.
    rule_y = 212 * s
    paint(img, in_round_rect(40 * s, rule_y, width - 40 * s, rule_y + max(1.0, 1.2 * s), 0.6 * s),
          lambda x, y: mix(TITLE_EDGE, WHITE, 0.55), box=(0, int(rule_y) - 1, width, int(rule_y + 3 * s) + 1))
    for k in (-1, 0, 1):
        dx, dy = cx + k * 14 * s, 232 * s
        paint(img, in_disc(dx, dy, 2.6 * s), lambda x, y: mix(TITLE_TOP, WHITE, 0.5),
              box=(int(dx - 4 * s), int(dy - 4 * s), int(dx + 4 * s) + 1, int(dy + 4 * s) + 1))
    return img


def bmp_bytes(img):
    """A 24-bit Windows bitmap, bottom row first, rows padded to 4 bytes."""
    stride = (img.width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img.px):
        for r, g, b in row:
            pixels += bytes((b, g, r))
        pixels += bytes(stride - img.width * 3)
    header = struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def main(folder):
    os.makedirs(os.path.join(folder, "preview"), exist_ok=True)
    for dpi in DPIS:
        img = sidebar(dpi)
        with open(os.path.join(folder, "sidebar-%d.bmp" % dpi), "wb") as f:
            f.write(bmp_bytes(img))
        with open(os.path.join(folder, "preview", "sidebar-%d.png" % dpi), "wb") as f:
            f.write(png_bytes(img))


if __name__ == "__main__":
    main(sys.argv[1])

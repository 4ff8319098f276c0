#!/usr/bin/env python3
"""Draws the window artwork: the skins of the six skinned windows and the
wizard's page, the button faces, progress dots, arrows, the close button and
the logo, packed as runs of one colour and copies of the row above (the
format of base/PackedPicture.h, a few kilobytes each), with a PNG copy of each
for looking at.

    make_art.py <output folder>

Deterministic: same script, same bytes. Every skin carries the key colour
RGB(146, 146, 146) at pixel (1, 1) and outside its rounded outline, and
nowhere else, so that the window outline cut from it is exactly the drawn
shape."""
import math
import os
import struct
import sys
import zlib

KEY = (146, 146, 146)

# One palette for every window.
TITLE_TOP = (170, 34, 46)
TITLE_BOTTOM = (124, 18, 30)
TITLE_SHINE = (196, 70, 80)
TITLE_EDGE = (92, 12, 22)
BODY = (243, 243, 245)
STRIP = (226, 227, 232)
STRIP_LINE = (206, 207, 214)
STRIP_SHINE = (250, 250, 252)
BORDER = (124, 126, 136)
SHADOW = (198, 199, 206)
RULE = (229, 229, 234)
CARD = (255, 255, 255)
CARD_EDGE = (222, 223, 229)
RED_TOP = (214, 56, 66)
RED_BOTTOM = (150, 22, 36)
BLUE_TOP = (78, 156, 244)
BLUE_BOTTOM = (36, 104, 210)
WHITE = (255, 255, 255)

TITLE_HEIGHT = 24
RADIUS = 7.0


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Image:
    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def blend(self, x, y, colour, alpha):
        if alpha > 0 and 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = mix(self.px[y][x], colour, alpha)

    def crop(self, left, top, width, height):
        out = Image(width, height)
        out.px = [row[left:left + width] for row in self.px[top:top + height]]
        return out


# ---------------------------------------------------------------- shapes

def round_rect_distance(x, y, x0, y0, x1, y1, r):
    """Signed distance of (x, y) to the rounded rectangle, negative inside."""
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    if x0 + r <= x <= x1 - r or y0 + r <= y <= y1 - r:
        return max(x0 - x, x - x1, y0 - y, y - y1)
    return math.hypot(x - cx, y - cy) - r


def coverage(shape, x, y, samples=4):
    """Share of pixel (x, y) inside shape(u, v), by supersampling."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if shape(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def paint(img, shape, colour_at, samples=4, box=None):
    """Blends colour_at(x, y) over the image where shape(u, v) holds; box
    (left, top, right, bottom) limits the pixels looked at."""
    x0, y0, x1, y1 = box or (0, 0, img.width, img.height)
    for y in range(max(y0, 0), min(y1, img.height)):
        for x in range(max(x0, 0), min(x1, img.width)):
            c = coverage(shape, x, y, samples)
            if c > 0:
                img.blend(x, y, colour_at(x, y), c)


def in_round_rect(x0, y0, x1, y1, r):
    return lambda u, v: round_rect_distance(u, v, x0, y0, x1, y1, r) <= 0


def in_disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def segment_distance(u, v, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(u - (ax + t * dx), v - (ay + t * dy))


def in_stroke(ax, ay, bx, by, half):
    return lambda u, v: segment_distance(u, v, ax, ay, bx, by) <= half


def in_power_symbol(cx, cy, size):
    """The power symbol: an open ring and a bar through its gap."""
    ring = 0.30 * size
    half = 0.055 * size
    gap = math.radians(42)

    def shape(u, v):
        d = math.hypot(u - cx, v - cy)
        angle = math.atan2(u - cx, cy - v)  # 0 straight up
        if abs(d - ring) <= half and abs(angle) >= gap:
            return True
        # round ends of the ring
        for s in (-1, 1):
            ex, ey = cx + ring * math.sin(s * gap), cy - ring * math.cos(s * gap)
            if math.hypot(u - ex, v - ey) <= half:
                return True
        return segment_distance(u, v, cx, cy - ring - 0.06 * size, cx, cy - 0.06 * size) <= half

    return shape


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(y1 - y0, 1))


# ---------------------------------------------------------------- skins

def skin(width, height, strip_top, glyph=None, rules=(), card=None):
    """A window skin: dark red title band with rounded upper corners, light
    body, a darker strip at the bottom behind the buttons, a thin border and a
    shadow line along the right and bottom edges."""
    img = Image(width, height, KEY)
    for y in range(height):
        for x in range(width):
            d = round_rect_distance(x + 0.5, y + 0.5, 0, 0, width, height, RADIUS)
            if d >= 0:
                continue  # outside the outline: key colour
            img.put(x, y, fill_colour(x, y, width, strip_top))
            edge = TITLE_EDGE if y < TITLE_HEIGHT else BORDER
            img.blend(x, y, edge, 1.5 + d)
            # shadow line just inside the right and bottom edges
            if y >= TITLE_HEIGHT and (x >= width - 3 or y >= height - 3):
                img.blend(x, y, SHADOW, 0.9 * (1.0 - abs(d + 2.0)))
    for y in rules:
        for x in range(32, width - 32):
            img.put(x, y, RULE)
    if card:
        draw_card(img, *card)
    if glyph:
        glyph(img)
    return img


def fill_colour(x, y, width, strip_top):
    if y < TITLE_HEIGHT:
        if y == 1:
            return TITLE_SHINE
        if y == TITLE_HEIGHT - 1:
            return TITLE_EDGE
        return mix(TITLE_TOP, TITLE_BOTTOM, y / (TITLE_HEIGHT - 1))
    if y < strip_top:
        return BODY
    if y == strip_top:
        return STRIP_LINE
    if y == strip_top + 1:
        return STRIP_SHINE
    return STRIP


def draw_card(img, x0, y0, x1, y1):
    """A white panel with a hairline edge behind a block of text."""
    box = (x0, y0, x1, y1)
    # Only the rounded rim needs sampling; the inside is plain white.
    paint(img, in_round_rect(x0, y0, x1, y1, 6), lambda x, y: CARD_EDGE, box=box)
    for y in range(y0 + 8, y1 - 8):
        for x in range(x0 + 1, x1 - 1):
            img.put(x, y, CARD)
    for y in list(range(y0, y0 + 8)) + list(range(y1 - 8, y1)):
        for x in range(x0, x1):
            img.blend(x, y, CARD, coverage(in_round_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5), x, y))
    for y in range(y0 + 8, y1 - 8):
        for x in list(range(x0, x0 + 8)) + list(range(x1 - 8, x1)):
            img.blend(x, y, CARD, coverage(in_round_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5), x, y))


GLYPH_BOX = (2, 2, 22, 22)


def info_glyph(img):
    """A small white "i" in a ring at the left end of the title band."""
    cx, cy = 12.0, 12.0
    white = lambda x, y: WHITE
    paint(img, lambda u, v: 5.0 <= math.hypot(u - cx, v - cy) <= 6.5, white, box=GLYPH_BOX)
    paint(img, in_disc(cx, cy - 2.6, 0.95), white, box=GLYPH_BOX)
    paint(img, in_stroke(cx, cy - 0.3, cx, cy + 3.4, 0.85), white, box=GLYPH_BOX)


def bulb_glyph(img):
    """A small light bulb at the left end of the wizard's title band."""
    cx, cy = 12.0, 10.0
    glass = lambda x, y: (255, 224, 130)
    paint(img, in_disc(cx, cy, 5.0), glass, box=GLYPH_BOX)
    paint(img, in_round_rect(cx - 2.6, cy + 3.0, cx + 2.6, cy + 7.0, 1.0), glass, box=GLYPH_BOX)
    paint(img, in_round_rect(cx - 2.6, cy + 7.6, cx + 2.6, cy + 9.2, 0.8), lambda x, y: (236, 236, 240),
          box=GLYPH_BOX)
    paint(img, in_disc(cx - 1.6, cy - 1.6, 1.4), lambda x, y: (255, 248, 220), box=GLYPH_BOX)


# ---------------------------------------------------------------- small pictures

def button_face(top, bottom, edge, shine):
    """A 116 x 26 push button with rounded corners on the strip colour."""
    img = Image(116, 26, STRIP)
    paint(img, in_round_rect(0, 0, 116, 26, 5), lambda x, y: edge)
    paint(img, in_round_rect(1, 1, 115, 25, 4), vertical(top, bottom, 1, 24))
    paint(img, lambda u, v: 1.5 <= v <= 2.5 and 5 <= u <= 111, lambda x, y: shine, samples=2)
    return img


def dot(lit):
    img = Image(12, 12, BODY)
    if lit:
        paint(img, in_disc(6, 6, 5.5), lambda x, y: BLUE_BOTTOM)
        paint(img, in_disc(6, 6, 4.6), vertical(BLUE_TOP, BLUE_BOTTOM, 1, 11))
        paint(img, in_disc(4.6, 4.4, 1.5), lambda x, y: (190, 222, 255))
    else:
        paint(img, in_disc(6, 6, 5.5), lambda x, y: (186, 188, 196))
        paint(img, in_disc(6, 6, 4.6), lambda x, y: (216, 217, 223))
    return img


def arrow(direction):
    """A white arrow on a blue disc, pointing left (-1) or right (1)."""
    img = Image(30, 30, STRIP)
    paint(img, in_disc(15, 15, 14.0), lambda x, y: BLUE_BOTTOM)
    paint(img, in_disc(15, 15, 13.0), vertical(BLUE_TOP, BLUE_BOTTOM, 2, 28))
    s = direction
    tip = 15 + 6.5 * s
    white = lambda x, y: WHITE
    paint(img, in_stroke(15 - 6.5 * s, 15, tip, 15, 1.6), white)
    paint(img, in_stroke(tip, 15, tip - 5.5 * s, 9.5, 1.6), white)
    paint(img, in_stroke(tip, 15, tip - 5.5 * s, 20.5, 1.6), white)
    return img


def close_button(wizard_skin):
    """A white cross on dark grey, over the title band where it sits (370, 2)."""
    img = wizard_skin.crop(370, 2, 22, 21)
    paint(img, in_round_rect(1, 1, 21, 20, 4), lambda x, y: (58, 58, 66))
    white = lambda x, y: WHITE
    paint(img, in_stroke(7, 6.5, 15, 14.5, 1.1), white)
    paint(img, in_stroke(15, 6.5, 7, 14.5, 1.1), white)
    return img


def logo(size=72, background=BODY):
    """The product mark: a white power symbol on a red rounded square."""
    img = Image(size, size, background)
    paint(img, in_round_rect(2, 2, size - 2, size - 2, size * 0.22), vertical(RED_TOP, RED_BOTTOM, 2, size - 2))
    paint(img, in_power_symbol(size / 2, size / 2 + 1, size), lambda x, y: WHITE)
    return img


# ---------------------------------------------------------------- files

def check_skin(name, img):
    """The key colour is at (1, 1) and marks exactly the cut-out pixels."""
    assert img.get(1, 1) == KEY, name
    for y in range(img.height):
        for x in range(img.width):
            inside = round_rect_distance(x + 0.5, y + 0.5, 0, 0, img.width, img.height, RADIUS) < 0
            if inside and img.get(x, y) == KEY:
                img.put(x, y, (147, 147, 147))  # never cut by accident


def packed_bytes(img):
    """"VLA1", width, height, then operations, top row first: 0x00-0x7F n is
    n + 1 pixels of the colour in the next three bytes (blue, green, red);
    0x80-0xFF n is n - 0x7F pixels copied from the row above. Greedy: the
    longer of the two at each point."""
    width = img.width
    flat = [pixel for row in img.px for pixel in row]
    out = bytearray(b"VLA1" + struct.pack("<HH", img.width, img.height))
    at, total = 0, len(flat)
    while at < total:
        run = 1
        while run < 128 and at + run < total and flat[at + run] == flat[at]:
            run += 1
        copy = 0
        if at >= width:
            while copy < 128 and at + copy < total and flat[at + copy] == flat[at + copy - width]:
                copy += 1
        if copy > run:
            out.append(0x80 + copy - 1)
            at += copy
        else:
            r, g, b = flat[at]
            out += bytes((run - 1, b, g, r))
            at += run
    return bytes(out)


def png_bytes(img):
    raw = bytearray()
    for row in img.px:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.width, img.height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def unpacked(data, width):
    """The pixels of packed data, decoded as the program decodes them."""
    flat, at = [], 8
    while at < len(data):
        op = data[at]
        if op < 0x80:
            b, g, r = data[at + 1:at + 4]
            flat += [(r, g, b)] * (op + 1)
            at += 4
        else:
            for _ in range(op - 0x7F):
                flat.append(flat[len(flat) - width])
            at += 1
    return flat


def write(folder, name, img):
    packed = packed_bytes(img)
    # The windows must look exactly as drawn: every pixel comes back.
    assert unpacked(packed, img.width) == [pixel for row in img.px for pixel in row], name
    with open(os.path.join(folder, name + ".art"), "wb") as f:
        f.write(packed)
    os.makedirs(os.path.join(folder, "preview"), exist_ok=True)
    with open(os.path.join(folder, "preview", name + ".png"), "wb") as f:
        f.write(png_bytes(img))


# The cleaner window's category rows (ui/CategoryRows.h, one per category of
# cleaning/Categories.h; a native test keeps the three in step): a rule
# between each two.
CATEGORY_COUNT = 7
CLEANER_ROW_TOP = 64
CLEANER_ROW_HEIGHT = 24


def artwork():
    rows = [CLEANER_ROW_TOP + CLEANER_ROW_HEIGHT * k - 5 for k in range(1, CATEGORY_COUNT)]
    wizard = skin(400, 400, 344, glyph=bulb_glyph)
    skins = {
        "skin_cleaner": skin(500, 320, 270, rules=rows),
        "skin_details": skin(500, 600, 550),
        "skin_about": skin(410, 235, 184),
        "skin_wizard": wizard,
        "skin_info": skin(350, 300, 246, glyph=info_glyph, card=(16, 32, 334, 214)),
        "skin_message": skin(350, 200, 150, glyph=info_glyph, card=(20, 36, 330, 128)),
        "skin_keeplist": skin(520, 380, 330),
    }
    for name, img in skins.items():
        check_skin(name, img)
    pictures = {
        # The wizard's pages cover its body, borders included: they are cut
        # from the wizard's skin below the title band.
        "skin_page": wizard.crop(0, 34, 400, 366),
        "button_normal": button_face((253, 253, 254), (229, 230, 235), (156, 158, 168), WHITE),
        "button_hot": button_face((160, 205, 255), (104, 168, 245), (48, 112, 206), (206, 230, 255)),
        "dot_off": dot(False),
        "dot_on": dot(True),
        "arrow_back": arrow(-1),
        "arrow_next": arrow(1),
        "close": close_button(wizard),
        "logo": logo(),
    }
    return {**skins, **pictures}


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, img in artwork().items():
        write(folder, name, img)


if __name__ == "__main__":
    main(sys.argv[1])

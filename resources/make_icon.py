#!/usr/bin/env python3
"""Draws the program icon (a padlock under a crescent moon on a dusk-blue
tile) at 128, 64, 48, 32, 24 and 16 pixels, 32 bits per pixel, and writes it
as a Windows .ico file. Deterministic: same script, same bytes."""
import math
import struct
import sys

SIZES = (128, 64, 48, 32, 24, 16)
SAMPLES = 4  # supersampling per axis


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shade(u, v):
    """Colour (r, g, b, a) of the unit-square point (u, v), v downwards."""
    # Tile: rounded square with a vertical dusk gradient.
    if not inside_round_rect(u, v, 0.02, 0.02, 0.98, 0.98, 0.18):
        return (0, 0, 0, 0)
    t = v
    base = (int(40 + 60 * t), int(36 + 20 * t), int(110 - 30 * t), 255)
    # Crescent moon, upper right.
    mx, my, mr = 0.72, 0.24, 0.15
    if (u - mx) ** 2 + (v - my) ** 2 <= mr * mr and (u - mx - 0.07) ** 2 + (v - my + 0.04) ** 2 > (mr * 0.85) ** 2:
        return (255, 214, 120, 255)
    # Shackle: a ring, upper half only.
    sx, sy = 0.44, 0.50
    d = math.hypot(u - sx, v - sy)
    if v <= sy and 0.13 <= d <= 0.21:
        return (225, 228, 236, 255)
    if sy < v < 0.56 and (0.23 <= u <= 0.31 or 0.57 <= u <= 0.65):
        return (225, 228, 236, 255)
    # Body with a keyhole.
    if inside_round_rect(u, v, 0.16, 0.52, 0.72, 0.92, 0.06):
        if math.hypot(u - 0.44, v - 0.66) <= 0.05 or (0.425 <= u <= 0.455 and 0.66 <= v <= 0.80):
            return (48, 40, 96, 255)
        return (246, 190, 64, 255)
    return base


def render(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] // n
            if acc[3]:
                row.append((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], alpha))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def main(path):
    images = [dib(s, render(s)) for s in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])

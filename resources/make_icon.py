#!/usr/bin/env python3
"""Draws the program icon, the product mark of the window artwork (a white
power symbol on a red rounded square, see make_art.py), at 128, 64, 48, 32,
24 and 16 pixels, 32 bits per pixel, and writes it as a Windows .ico file.
The 128-pixel image is stored as a PNG (with its alpha), as icons of Vista
and later may be: uncompressed it would be two thirds of the file. The sizes
that Windows XP shows (48 and below) stay bitmaps, which every system reads.
Deterministic: same script, same bytes."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import RED_BOTTOM, RED_TOP, in_power_symbol, in_round_rect, mix  # noqa: E402

SIZES = (128, 64, 48, 32, 24, 16)
SAMPLES = 4  # supersampling per axis

TILE = in_round_rect(0.02, 0.02, 0.98, 0.98, 0.22)
SYMBOL = in_power_symbol(0.5, 0.51, 1.0)


def shade(u, v):
    """Colour (r, g, b, a) of the unit-square point (u, v), v downwards."""
    if not TILE(u, v):
        return (0, 0, 0, 0)
    if SYMBOL(u, v):
        return (255, 255, 255, 255)
    return mix(RED_TOP, RED_BOTTOM, v) + (255,)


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


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:  # top-down, each row after its filter byte (none)
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8 bits per channel, RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


PNG_SIZES = (128,)


def main(path):
    images = [(png if s in PNG_SIZES else dib)(s, render(s)) for s in SIZES]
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

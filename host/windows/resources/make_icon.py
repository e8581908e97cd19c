#!/usr/bin/env python3
"""Draws the program's icon: one 256 x 256 image of 32 bits per pixel (BGRA DIB) in an .ico.

A brand-yellow rounded square with a white plate and a dark serving dome. Run it again after
changing the drawing: python3 make_icon.py app_icon.ico
"""
import math
import struct
import sys

SIZE = 256
SAMPLES = 4  # per axis, for smooth edges

YELLOW = (0xF9, 0xA8, 0x25)
WHITE = (0xFF, 0xFF, 0xFF)
DARK = (0x42, 0x42, 0x42)


def rounded_square(x, y):
    r = 44.0
    lo, hi = 8.0, SIZE - 8.0
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi


def plate(x, y):
    return (x - 128) ** 2 + (y - 136) ** 2 <= 84 ** 2


def dome(x, y):
    # half ellipse above the rim, the rim bar, and the knob
    if 150 <= y <= 162 and 62 <= x <= 194:
        return True
    if y <= 152 and ((x - 128) / 60.0) ** 2 + ((y - 152) / 56.0) ** 2 <= 1.0:
        return True
    return (x - 128) ** 2 + (y - 90) ** 2 <= 9 ** 2


def pixel(px, py):
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if not rounded_square(x, y):
                continue
            colour = YELLOW
            if plate(x, y):
                colour = WHITE
            if dome(x, y):
                colour = DARK
            for i in range(3):
                acc[i] += colour[i]
            acc[3] += 1
    n = SAMPLES * SAMPLES
    if acc[3] == 0:
        return (0, 0, 0, 0)
    alpha = acc[3] / n
    # straight (not premultiplied) alpha, as icons keep it
    return tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),)


def main(path):
    rows = []
    for y in range(SIZE):
        rows.append([pixel(x, y) for x in range(SIZE)])
    xor = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up DIB
        for r, g, b, a in rows[y]:
            xor += bytes((b, g, r, a))
    mask_row = ((SIZE + 31) // 32) * 4
    and_mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = bytearray(mask_row)
        for x in range(SIZE):
            if rows[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    icondir = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', 0, 0, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(icondir + entry + image)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'app_icon.ico')

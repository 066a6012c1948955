#!/usr/bin/env python3
"""Draws the promotional picture shared from the information panel (data/promo.png): a sky, the sea with
a boat, and a Sudoku grid with a few digits' worth of filled cells. Standard library only."""
import struct
import sys
import zlib

W, H = 512, 512


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw():
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        sky = lerp((120, 180, 235), (235, 240, 250), y / (H * 0.6))
        sea = lerp((40, 110, 170), (20, 60, 110), (y - H * 0.6) / (H * 0.4))
        for x in range(W):
            px[y][x] = sky if y < H * 0.6 else sea
    # The boat: a hull and a sail.
    for y in range(290, 320):
        inset = (y - 290) // 2
        for x in range(60 + inset, 200 - inset):
            px[y][x] = (190, 90, 40)
    for y in range(200, 290):
        for x in range(130, 130 + (y - 200) * 60 // 90):
            px[y][x] = (250, 250, 245)
    # The grid: nine boxes of nine cells, thicker lines between boxes, some cells filled.
    gx, gy, cell = 250, 60, 26
    size = cell * 9
    filled = {(0, 0), (1, 4), (2, 7), (3, 2), (4, 4), (5, 6), (6, 1), (7, 5), (8, 8), (4, 0), (0, 8)}
    for r in range(9):
        for c in range(9):
            colour = (250, 215, 90) if (r, c) in filled else (255, 255, 255)
            for y in range(gy + r * cell, gy + (r + 1) * cell):
                for x in range(gx + c * cell, gx + (c + 1) * cell):
                    px[y][x] = colour
    for i in range(10):
        width = 3 if i % 3 == 0 else 1
        for d in range(width):
            for t in range(size + 3):
                y = min(gy + i * cell + d, gy + size + 2)
                x = min(gx + i * cell + d, gx + size + 2)
                px[y][min(gx + t, gx + size + 2)] = (35, 40, 60)
                px[min(gy + t, gy + size + 2)][x] = (35, 40, 60)
    return px


def png(px):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/promo.png"
    with open(out, "wb") as f:
        f.write(png(draw()))

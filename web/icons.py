#!/usr/bin/env python3
"""Draws the page's icons from its PC font: the PC's double note in yellow on the desktop's
blue, with the desktop's light shade around it, as PNG files of the sizes asked for.

    icons.py FONT.bin OUT_FOLDER SIZE...
"""
import struct
import sys
import zlib

BLUE, MAGENTA, YELLOW = (0x00, 0x00, 0xAA), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55)
NOTE, SHADE = 0x0E, 0xB0


def png(size, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def main():
    font = open(sys.argv[1], "rb").read()
    folder = sys.argv[2]

    def dot(ch, x, y):
        return font[ch * 16 + y] & (0x80 >> x)

    for size in map(int, sys.argv[3:]):
        scale = max(1, size * 5 // 8 // 16)  # the note is 16 dots high, most of the icon
        left, top = (size - 8 * scale) // 2, (size - 16 * scale) // 2
        shade = max(1, size // 64)  # the shade's dots, fine but visible

        def pixel(x, y):
            gx, gy = (x - left) // scale, (y - top) // scale
            if 0 <= gx < 8 and 0 <= gy < 16 and x >= left and y >= top:
                return YELLOW if dot(NOTE, gx, gy) else BLUE
            sx, sy = x // shade, y // shade
            return MAGENTA if dot(SHADE, sx % 8, sy % 16) else BLUE

        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size, pixel))


if __name__ == "__main__":
    main()

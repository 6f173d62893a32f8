#!/usr/bin/env python3
"""Takes the PC's 256 characters (code page 437) out of a Linux console font (PSF 1 or 2,
gzipped or not), as the page's font: 16 bytes a character, a byte a row, bit 7 the left dot.

    pc_font.py TABLES.json FONT.psf.gz OUT.bin
"""
import gzip
import json
import struct
import sys

def pc_characters(tables):
    """Code page 437 as Unicode, from the program's own table (warbalon-page-tables)."""
    with open(tables) as f:
        chars = [ord(c) for c in json.load(f)["codePage"]]
    if len(chars) != 256:
        sys.exit("pc_font: the program's character table does not hold 256 characters")
    return chars


def read_psf(data):
    """The glyphs (bytes each) and a map from Unicode to glyph number."""
    glyphs, table, by_unicode = [], b"", {}
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        if height != 16 or width != 8:
            sys.exit(f"pc_font: the font is {width} x {height}; the PC's is 8 x 16")
        glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        table = data[header + count * size:] if flags & 1 else b""
        for number, entry in enumerate(table.split(b"\xff")[:count]):
            for ch in entry.split(b"\xfe")[0].decode("utf-8"):
                by_unicode.setdefault(ord(ch), number)
    elif data[:2] == b"\x36\x04":
        mode, size = data[2], data[3]
        if size != 16:
            sys.exit(f"pc_font: the font is 8 x {size}; the PC's is 8 x 16")
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * 16:4 + (i + 1) * 16] for i in range(count)]
        table = data[4 + count * 16:] if mode & 2 else b""
        number = 0
        for (value,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
            if value == 0xFFFF:
                number += 1
            elif value != 0xFFFE:
                by_unicode.setdefault(value, number)
    else:
        sys.exit("pc_font: not a console font (PSF)")
    return glyphs, by_unicode


def main():
    tables, source, out = sys.argv[1], sys.argv[2], sys.argv[3]
    data = open(source, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    glyphs, by_unicode = read_psf(data)
    font = bytearray()
    for code, cp in enumerate(pc_characters(tables)):
        if code == 0:
            font += bytes(16)  # the PC shows 0 as a blank
            continue
        if cp not in by_unicode:
            sys.exit(f"pc_font: the font has no U+{cp:04X} for PC character {code}")
        font += glyphs[by_unicode[cp]]
    open(out, "wb").write(font)


if __name__ == "__main__":
    main()

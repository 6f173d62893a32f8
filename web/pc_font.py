#!/usr/bin/env python3
"""Cuts a monospace font down to the PC's character set (code page 437), as a WOFF file.

    pc_font.py FONT.ttf OUT.woff
"""
import logging
import sys

from fontTools import subset

# Code page 437 as Unicode: the symbols in 1-31 and 127, ASCII, and the upper half.
LOW = [0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
       0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
       0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def pc_characters():
    chars = set(LOW) | set(range(0x20, 0x7F)) | {0x2302}
    chars |= {ord(bytes([b]).decode("cp437")) for b in range(0x80, 0x100)}
    return sorted(chars)


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    source, out = sys.argv[1], sys.argv[2]
    options = subset.Options()
    options.flavor = "woff"
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]
    font = subset.load_font(source, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=pc_characters())
    sub.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()

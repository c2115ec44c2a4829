#!/usr/bin/env python3
"""Writes tiny.gif: a 4x2 picture in four colours, with the standard
library only. Every pixel is sent after a clear code, so the code table
never grows and the codes stay three bits wide: a valid GIF that any
decoder reads, written without an LZW compressor."""
import struct
import sys

WIDTH, HEIGHT = 4, 2
PALETTE = [(0xC0, 0, 0), (0, 0x50, 0xC0), (0xFF, 0xFF, 0xFF), (0, 0, 0)]
PIXELS = [0, 1, 2, 3, 3, 2, 1, 0]
CLEAR, END = 4, 5


def lzw(pixels):
    codes = []
    for p in pixels:
        codes += [CLEAR, p]
    codes.append(END)
    bits, count, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def main(path):
    data = lzw(PIXELS)
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0x81, 0, 0)  # global table of 4
    for rgb in PALETTE:
        gif += bytes(rgb)
    gif += b","
    gif += struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
    gif += bytes([2])  # minimum code size
    gif += bytes([len(data)]) + data + b"\x00"
    gif += b";"
    with open(path, "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tiny.gif")

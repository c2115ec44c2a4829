#!/usr/bin/env python3
"""Writes bitmap.png: 8 by 4 pixels, its left half red and its right half
blue (standard library only), for LibreOffice to save as a metafile."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 8, 4
rows = b"".join(b"\x00" + bytes([255, 0, 0] * (WIDTH // 2) + [0, 0, 255] * (WIDTH // 2))
                for _ in range(HEIGHT))


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


png = (b"\x89PNG\r\n\x1a\n" +
       chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
with open(sys.argv[1], "wb") as out:
    out.write(png)

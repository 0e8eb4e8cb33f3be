#!/usr/bin/env python3
"""Copies a PNG for the web page, as an indexed-colour PNG where that is
smaller and holds the same pixels.

    png_palette.py IN OUT

An 8-bit RGB or RGBA picture, not interlaced, of at most 256 colours
(transparency counted) is written with a palette (and its alpha in a tRNS
chunk), compressed at zlib's best; anything else, or a palette file that
comes out no smaller, is copied byte for byte. Every pixel stays what it
was.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind = data[at + 4 : at + 8]
        yield kind, data[at + 8 : at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError("unknown filter")
        rows.append(bytes(line))
        previous = line
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def indexed(data):
    """The same picture with a palette, or None where it cannot be one."""
    if not data.startswith(SIGNATURE):
        return None
    header, idat = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None:
        return None
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        return None
    bpp = 3 if colour == 2 else 4
    colours = {}
    lines = []
    for row in unfilter(zlib.decompress(idat), width, height, bpp):
        line = bytearray(b"\x00")
        for x in range(0, len(row), bpp):
            pixel = row[x : x + bpp]
            index = colours.setdefault(pixel, len(colours))
            if index > 255:
                return None
            line.append(index)
        lines.append(bytes(line))
    palette = b"".join(pixel[:3] for pixel in colours)
    out = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    out += chunk(b"PLTE", palette)
    if bpp == 4:
        out += chunk(b"tRNS", bytes(pixel[3] for pixel in colours))
    out += chunk(b"IDAT", zlib.compress(b"".join(lines), 9)) + chunk(b"IEND", b"")
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: png_palette.py IN OUT")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        smaller = indexed(data)
    except (ValueError, zlib.error, struct.error, IndexError):
        smaller = None
    with open(sys.argv[2], "wb") as f:
        f.write(smaller if smaller is not None and len(smaller) < len(data) else data)


if __name__ == "__main__":
    main()

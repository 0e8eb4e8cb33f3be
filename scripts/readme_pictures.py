#!/usr/bin/env python3
"""Makes the README's pictures from the program's own screenshots and
writes the README's picture section from the same table, so a change of a
screen changes its picture.

Each picture is one row of PICTURES: the file under docs/pictures, the line
the README shows above it, where it is taken (the headless build, or the web
page on a phone in headless Chromium) and the keys that lead to it, in the
key script syntax; the picture is the screen when the keys have run. Adding
a picture is adding a row.

Usage: readme_pictures.py [--check | --check-phone]
  (default)      takes every picture and rewrites the README's section
  --check        fails when the README's section is not the table's, or when
                 a headless picture is not, pixel for pixel, the one the
                 program makes now
  --check-phone  the same for the phone's pictures, which need Chromium and
                 the web build (the web tests run it)
Needs build/fletchwise (or FLETCHWISE_BINARY); phone rows also the web
build (./scripts/web.sh)."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES_DIR = os.path.join(ROOT, "docs", "pictures")
README = os.path.join(ROOT, "README.md")
BINARY = os.environ.get("FLETCHWISE_BINARY", os.path.join(ROOT, "build", "fletchwise"))
BEGIN = "<!-- pictures: made by scripts/readme_pictures.py from its table -->"
END = "<!-- /pictures -->"

# A library to show: the records the pictures open.
SAMPLE_VALUES = ["11.5", "15.25", "29.125", "412.5", "1.125", "0.375", "8.5", "28.25", "12", "1", "0.5",
                 "0.5", "15.75", "2", "1.5", "1", "3", "9", "0.6", "0.3", "0.2"]
SAMPLE_LIBRARY = [("Hunting 28.25in, 125gr", SAMPLE_VALUES),
                  ("Target 400 spine", ["8", "14.5625", "27.450001", "394", "0.875", "0.125"] + ["0"] * 15)]

OPEN_FIRST = "<Space> f o 1 <Enter> <Space>"
# The bow card on its third page, the arrow measured at 280 ft/s.
IN_FLIGHT = OPEN_FIRST + " b <Down> <Down> <Down> <Down> <Down> E 280 <Enter> <PgDn> <PgDn>"
# Four arrows of a set on the dozen screen, the bow measured at 280 ft/s so
# the tolerance is worked out.
DOZEN = (OPEN_FIRST + " b <Down> <Down> <Down> <Down> <Down> E 280 <Enter> <Esc> d V <Down> <Enter>4<Enter> <Esc>"
         " <Enter>400.2<Enter> <Enter>401.0<Enter> <Enter>399.5<Enter> <Enter>400.7<Enter> <Up><Up><Up><Tab>"
         " <Enter>100.4<Enter> <Enter>99.6<Enter> <Enter>100.1<Enter> <Enter>99.9<Enter>")
# (file, what it shows, where, keys)
PICTURES = [
    ("main.png", "The main screen: the arrow with its balance figures, the six values and the menu bar.",
     "headless", OPEN_FIRST),
    ("bow-card.png", "The bow card (B): weight, balance, both F.O.C.s, grains per pound, speed, energy, momentum.",
     "headless", OPEN_FIRST + " b"),
    ("bow-card-points.png", "The bow card's second page (PgDn): stock points and the F.O.C. against point weight.",
     "headless", OPEN_FIRST + " b <PgDn>"),
    ("bow-card-flight.png", "The bow card's third page: the arrow in flight, 10 to 100 yards, and its path.",
     "headless", IN_FLIGHT),
    ("bow-card-tape.png", "The bow card's fourth page: the sight tape fitted through two marks shot in.",
     "headless", IN_FLIGHT + " <PgDn> <Down> E 20 <Enter> <Down> E 10 <Enter> <Down> E 60 <Enter> <Down> E 29 <Enter>"),
    ("file.png", "The File screen: the library's records, with Save, Open, Delete and Compare.",
     "headless", "<Space> f"),
    ("compare.png", "Compare (File, C): a record beside the set-up in use, what differs in yellow and red.",
     "headless", "<Space> f o 2 <Enter> <Space> f c 1 <Enter>"),
    ("compare-figures.png", "Compare's second page (PgDn): the balance, Make and bow card figures of each.",
     "headless", "<Space> f o 2 <Enter> <Space> f c 1 <Enter> <PgDn>"),
    ("dozen.png", "Matching a dozen (D): four arrows weighed, each column's figures and the tolerance.",
     "headless", DOZEN),
    ("phone.png", "The web page on a phone, with the screen's command buttons and the key strip under it.",
     "phone", OPEN_FIRST),
]


def library_bytes():
    lines = []
    for description, values in SAMPLE_LIBRARY:
        lines.append(description)
        lines.extend(values)
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def png_pixels(path):
    """The size and the rows of an 8-bit PNG without interlace, unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"readme_pictures: {path} is no PNG")
    at, idat, header = 8, b"", None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        sys.exit(f"readme_pictures: {path} has no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        sys.exit(f"readme_pictures: {path}: only 8-bit PNGs without interlace are compared")
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride if kind else 0):
            left = row[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return (width, height, colour), rows


def take_headless(name, keys, folder, into=PICTURES_DIR):
    with open(os.path.join(folder, "SAVEFWS.DTA"), "wb") as f:
        f.write(library_bytes())
    shutil.copyfile(os.path.join(ROOT, "data", "fws.hlp"), os.path.join(folder, "fws.hlp"))
    shot = os.path.splitext(name)[0]
    with open(os.path.join(folder, "keys.txt"), "w", encoding="utf-8") as f:
        f.write(keys + " <shot " + shot + ">")
    env = dict(os.environ, FLETCHWISE_VIDEO="headless", FLETCHWISE_KEYS=os.path.join(folder, "keys.txt"),
               FLETCHWISE_SHOTS=folder, FLETCHWISE_LPT1=os.path.join(folder, "lpt1.out"))
    # The script ends after the shot: status 2, "key script ended".
    subprocess.run([BINARY], cwd=folder, env=env, timeout=60, check=False, capture_output=True)
    taken = os.path.join(folder, shot + ".png")
    if not os.path.exists(taken):
        sys.exit(f"readme_pictures: {name}: the program wrote no screenshot")
    shutil.copyfile(taken, os.path.join(into, name))


def stale_pictures(kind):
    """The pictures of that kind that differ from the ones made now."""
    stale = []
    for name, _, where, keys in PICTURES:
        if where != kind:
            continue
        with tempfile.TemporaryDirectory(prefix="fletchwise-picture-") as folder:
            fresh = os.path.join(folder, "fresh")
            os.mkdir(fresh)
            (take_phone if where == "phone" else take_headless)(name, keys, folder, fresh)
            kept = os.path.join(PICTURES_DIR, name)
            if not os.path.exists(kept) or png_pixels(kept) != png_pixels(os.path.join(fresh, name)):
                stale.append(name)
    return stale


def take_phone(name, keys, folder, into=PICTURES_DIR):
    library = os.path.join(folder, "SAVEFWS.DTA")
    with open(library, "wb") as f:
        f.write(library_bytes())
    node = shutil.which("node") or sys.exit("readme_pictures: node is needed for the phone's pictures")
    subprocess.run([node, os.path.join(ROOT, "scripts", "readme_phone.js"), os.path.join(into, name),
                    library, keys], check=True, timeout=120)


def section():
    lines = [BEGIN, ""]
    for name, caption, _, _ in PICTURES:
        lines += [caption, "", f"![{caption}](docs/pictures/{name})", ""]
    lines.append(END)
    return "\n".join(lines)


def readme_with_section(text):
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        sys.exit(f"readme_pictures: README.md has no section between {BEGIN} and {END}")
    return text[:start] + section() + text[end + len(END):]


def main():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    if sys.argv[1:] == ["--check"]:
        if readme_with_section(text) != text:
            sys.exit("readme_pictures: README.md's pictures differ from the table; run scripts/readme_pictures.py")
        stale = stale_pictures("headless")
        if stale:
            sys.exit("readme_pictures: not what the program shows now: " + ", ".join(stale) +
                     "; run scripts/readme_pictures.py")
        return
    if sys.argv[1:] == ["--check-phone"]:
        stale = stale_pictures("phone")
        if stale:
            sys.exit("readme_pictures: not what the page shows now: " + ", ".join(stale) +
                     "; run scripts/readme_pictures.py")
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    os.makedirs(PICTURES_DIR, exist_ok=True)
    for name, _, where, keys in PICTURES:
        with tempfile.TemporaryDirectory(prefix="fletchwise-picture-") as folder:
            (take_phone if where == "phone" else take_headless)(name, keys, folder)
        print(f"readme_pictures: docs/pictures/{name}")
    with open(README, "w", encoding="utf-8") as f:
        f.write(readme_with_section(text))


if __name__ == "__main__":
    main()

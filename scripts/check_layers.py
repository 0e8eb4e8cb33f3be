#!/usr/bin/env python3
"""Checks the include graph of src/:

- every include stays in its own folder or goes down a layer, and inside the
  platform down a room (base, host, host/backends, screen, input, print, dos,
  and the start-up files on top);
- one command's folder of screens/ includes no other command's: the screens
  share the rooms below them (settings, printout), and every screen may
  draw the main screen and run Calculate (screens/main, screens/calculate);
- no folders include each other in a circle, and no files either, inside a
  folder included (a file is its .h and .cpp together);
- the state and the calculations reach only the platform's base (their
  targets link nothing more: no screen, no backend);
- a header private to a room is included only from inside it;
- SDL, libcups and libpng headers each in one file, emscripten's in the web
  backend only.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script)
Prints each fault and exits 1 when there is any, else prints a summary."""

import os
import re
import sys

# Lower numbers are lower layers; a folder may include its own layer's
# folders, or any folder of a lower layer.
LAYERS = [
    ("platform", 0),
    ("state", 1),
    ("calc", 2),
    ("library", 2),
    ("fli", 2),
    ("ui", 2),
    ("settings", 3),
    ("printout", 4),
    ("screens", 5),
    ("app", 6),
]
# The screens' folders every command may include: the main screen it draws
# on return, and Calculate, which File's Open and the print copy run.
SHARED_SCREENS = ("screens/main", "screens/calculate")
# The platform's rooms, ranked the same way inside the platform layer.
ROOMS = [
    ("platform/base", 0),
    ("platform/host", 1),
    ("platform/host/backends", 2),
    ("platform/screen", 2),
    ("platform/input", 3),
    ("platform/print", 3),
    ("platform/dos", 4),
    ("platform", 5),
]
# Layers whose targets link the platform's base alone.
BASE_ONLY = ("state", "calc")
# Headers private to a room: the folders (with their sub-folders) that may
# include them besides their own.
PRIVATE = {
    "platform/host/host.h": ("platform",),
    "platform/host/host_types.h": ("platform",),
    "platform/host/backend.h": ("platform/host",),
    "platform/host/backends/window_fit.h": ("platform/host/backends",),
    "platform/host/backends/web_input.h": ("platform/host/backends",),
    "platform/print/print_queue.h": ("platform/print",),
    "platform/base/shared_library.h": ("platform/host/backends", "platform/print"),
}
# Outside libraries' headers and the one place each may be included.
OUTSIDE = [
    (re.compile(r"^(SDL2?/|SDL[_.])"), "SDL", ("platform/host/backends/sdl_backend.cpp",)),
    (re.compile(r"^cups/"), "libcups", ("platform/print/cups_port.cpp",)),
    (re.compile(r"^(png|pngconf|pnglibconf)\.h$"), "libpng", ("platform/base/png_libpng.cpp",)),
    (re.compile(r"^emscripten[/.]"), "emscripten", ("platform/host/backends/",)),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inc")


def folder_of(rel):
    """The folder a file belongs to: platform/<room>, state, ..., screens/<command>."""
    parts = rel.split("/")
    if parts[0] == "screens" and len(parts) > 2:
        return "screens/" + parts[1]
    if parts[0] == "platform":
        return "/".join(parts[:-1])
    return parts[0]


def rank_of(folder):
    """(layer, room) of a folder; None for a folder with no layer or room."""
    top = folder.split("/")[0]
    layer = dict(LAYERS).get(top)
    if layer is None:
        return None
    if top != "platform":
        return (layer, 0)
    room = dict(ROOMS).get(folder)
    return None if room is None else (layer, room)


def unit_of(rel):
    """A file with its header or source: the path without its suffix."""
    return os.path.splitext(rel)[0]


def within(folder, allowed):
    return any(folder == a or folder.startswith(a + "/") for a in allowed)


def resolve(src, including_rel, target):
    """The src-relative path an include names, or None for a system header."""
    here = os.path.dirname(including_rel)
    for candidate in (os.path.normpath(os.path.join(here, target)), os.path.normpath(target)):
        if not candidate.startswith("..") and os.path.isfile(os.path.join(src, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def check(src):
    faults = []
    folder_edges = {}
    unit_edges = {}
    files = 0
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            files += 1
            folder = folder_of(rel)
            rank = rank_of(folder)
            if rank is None:
                faults.append(f"{rel}: folder '{folder}' has no layer")
                continue
            unit_edges.setdefault(unit_of(rel), set())
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    outside = [o for o in OUTSIDE if o[0].match(target)]
                    if outside:
                        _, library, places = outside[0]
                        if not any(rel == p or (p.endswith("/") and rel.startswith(p)) for p in places):
                            faults.append(f"{rel}:{number}: includes <{target}>: {library} only in {', '.join(places)}")
                        continue
                    dest = resolve(src, rel, target)
                    if dest is None:
                        if m.group(1) == '"' and ".." in target:
                            faults.append(f"{rel}:{number}: includes \"{target}\" outside src")
                        continue
                    if dest in PRIVATE and not within(folder, PRIVATE[dest] + (folder_of(dest),)):
                        faults.append(
                            f"{rel}:{number}: includes {dest}, private to {', '.join(PRIVATE[dest])}")
                    if unit_of(dest) != unit_of(rel):
                        unit_edges[unit_of(rel)].add(unit_of(dest))
                    dest_folder = folder_of(dest)
                    if dest_folder == folder:
                        continue
                    if folder in BASE_ONLY and dest_folder.startswith("platform") and dest_folder != "platform/base":
                        faults.append(f"{rel}:{number}: {folder} includes {dest}: {folder} links only platform/base")
                    dest_rank = rank_of(dest_folder)
                    if folder.startswith("screens/") and dest_folder.startswith("screens/") and \
                            dest_folder not in SHARED_SCREENS:
                        faults.append(f"{rel}:{number}: {folder} includes {dest} of another command ({dest_folder}); "
                                      f"commands share only {', '.join(SHARED_SCREENS)} and the rooms below")
                    if dest_rank is None or dest_rank > rank:
                        above = "room above" if dest_rank and dest_rank[0] == rank[0] == 0 else "layer above"
                        faults.append(f"{rel}:{number}: {folder} includes {dest} of the {above} ({dest_folder})")
                    folder_edges.setdefault(folder, set()).add(dest_folder)
    faults.extend(find_cycles(folder_edges, "circle"))
    faults.extend(find_cycles(unit_edges, "file circle"))
    return faults, files, folder_edges, unit_edges


def find_cycles(edges, word):
    """One fault for each circle found by depth-first search."""
    faults = []
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                circle = stack[stack.index(nxt):] + [nxt]
                faults.append(f"{word}: " + " -> ".join(circle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return faults


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    if not os.path.isdir(src):
        print(f"check_layers: no folder {src}", file=sys.stderr)
        return 2
    faults, files, folder_edges, unit_edges = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} fault(s) in {files} files")
        return 1
    links = sum(len(v) for v in folder_edges.values())
    file_links = sum(len(v) for v in unit_edges.values())
    ranks = sorted(set(rank for _, rank in ROOMS))
    rooms = " < ".join(", ".join(n.replace("platform/", "") for n, r in ROOMS if r == rank) for rank in ranks)
    print(f"check_layers: platform rooms {rooms}")
    print(f"check_layers: {files} files, {len(folder_edges)} folders including others, {links} folder links, "
          f"all downward, no circle; {len(unit_edges)} files (.h with .cpp), {file_links} file links, no file circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

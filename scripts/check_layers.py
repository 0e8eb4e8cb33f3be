#!/usr/bin/env python3
"""Checks the include graph of src/: every include stays in its own folder or
goes down a layer, no folders include each other in a circle, and only the
platform folder includes SDL, emscripten or libcups headers.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script)
Prints each fault and exits 1 when there is any, else prints a summary."""

import os
import re
import sys

# Lower numbers are lower layers; a folder may include its own layer's
# folder, or any folder of a lower layer.
LAYERS = [
    ("platform", 0),
    ("state", 1),
    ("calc", 2),
    ("library", 2),
    ("fli", 2),
    ("ui", 2),
    ("screens", 3),
    ("app", 4),
]
OUTSIDE_HEADERS = re.compile(r"^(SDL2?/|SDL[_.]|emscripten[/.]|cups/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(rel):
    """The folder a file belongs to: platform, state, ..., screens/<command>."""
    parts = rel.split("/")
    if parts[0] == "screens" and len(parts) > 2:
        return "screens/" + parts[1]
    if parts[0] == "platform":
        return "platform"
    return parts[0]


def rank_of(folder):
    top = folder.split("/")[0]
    for name, rank in LAYERS:
        if name == top:
            return rank
    return None


def resolve(src, including_rel, target):
    """The src-relative path an include names, or None for a system header."""
    here = os.path.dirname(including_rel)
    for candidate in (os.path.normpath(os.path.join(here, target)), os.path.normpath(target)):
        if not candidate.startswith("..") and os.path.isfile(os.path.join(src, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def check(src):
    faults = []
    edges = {}
    files = 0
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h", ".hpp", ".inc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            files += 1
            folder = folder_of(rel)
            rank = rank_of(folder)
            if rank is None:
                faults.append(f"{rel}: folder '{folder}' has no layer")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    if OUTSIDE_HEADERS.match(target) and folder != "platform":
                        faults.append(f"{rel}:{number}: includes <{target}> outside src/platform")
                        continue
                    dest = resolve(src, rel, target)
                    if dest is None:
                        if m.group(1) == '"' and ".." in target:
                            faults.append(f"{rel}:{number}: includes \"{target}\" outside src")
                        continue
                    dest_folder = folder_of(dest)
                    if dest_folder == folder:
                        continue
                    dest_rank = rank_of(dest_folder)
                    if dest_rank is None or dest_rank > rank:
                        faults.append(f"{rel}:{number}: {folder} includes {dest} of the layer above ({dest_folder})")
                    edges.setdefault(folder, set()).add(dest_folder)
    faults.extend(find_cycles(edges))
    return faults, files, edges


def find_cycles(edges):
    """One fault for each circle between folders (found by depth-first search)."""
    faults = []
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                circle = stack[stack.index(nxt):] + [nxt]
                faults.append("circle: " + " -> ".join(circle))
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
    faults, files, edges = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} fault(s) in {files} files")
        return 1
    links = sum(len(v) for v in edges.values())
    print(f"check_layers: {files} files, {len(edges)} folders including others, {links} folder links, all downward, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

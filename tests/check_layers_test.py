#!/usr/bin/env python3
"""The include check fails on each kind of fault planted in a copy of src/,
and passes the tree as it is."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# (what is planted, file to add a line to, the line, a word the report must hold)
PLANTS = [
    ("state includes the screen kit", "state/state.h", '#include "ui/screen_kit.h"', "layer above"),
    ("the state reaches the shown screen", "state/state.cpp", '#include "platform/screen/shown.h"',
     "links only platform/base"),
    ("the calculations reach DOS files", "calc/bow_card.cpp", '#include "platform/dos/dos.h"',
     "links only platform/base"),
    ("platform includes the state", "platform/screen/graphics.h", '#include "state/state.h"', "layer above"),
    ("a relative include reaches up", "calc/balance.h", '#include "../screens/main/main_screen.h"', "layer above"),
    ("SDL outside the platform", "ui/screen_kit.cpp", "#include <SDL2/SDL.h>", "SDL only in"),
    ("SDL in another platform file", "platform/host/host.cpp", "#include <SDL.h>", "SDL only in"),
    ("libcups outside the platform", "screens/print/print_command.cpp", "#include <cups/cups.h>", "libcups only in"),
    ("libcups beside the print queue", "platform/print/printer.cpp", "#include <cups/cups.h>", "libcups only in"),
    ("libpng beside the PNG writer", "platform/screen/shown.cpp", "#include <png.h>", "libpng only in"),
    ("emscripten outside the platform", "app/main.cpp", "#include <emscripten.h>", "emscripten only in"),
    ("a room includes the room above", "platform/screen/graphics.h", '#include "platform/input/keyboard.h"',
     "room above"),
    ("the base includes DOS files", "platform/base/files.cpp", '#include "platform/dos/dos.h"', "room above"),
    ("the host's backend record outside the host", "platform/screen/shown.cpp", '#include "platform/host/backend.h"',
     "private to"),
    ("the host outside the platform", "ui/screen_kit.cpp", '#include "platform/host/host.h"',
     "private to"),
    ("the print queue outside printing", "platform/dos/dos.cpp", '#include "platform/print/print_queue.h"',
     "private to"),
    ("the loader outside its users", "platform/screen/hershey.cpp", '#include "platform/base/shared_library.h"',
     "private to"),
    ("one command includes another's", "screens/bow/bow_screen.cpp", '#include "screens/file/file_screen.h"',
     "another command"),
    ("the print command's text report from the bow card", "screens/bow/bow_screen.cpp",
     '#include "screens/print/text_report.h"', "another command"),
    ("the settings reach up to a screen", "settings/bow_config.cpp", '#include "screens/bow/bow_screen.h"',
     "layer above"),
    ("the printout reaches up to the print command", "printout/text_printout.cpp",
     '#include "screens/print/text_report.h"', "layer above"),
    ("the settings reach up to the printout", "settings/port_config.cpp", '#include "printout/text_printout.h"',
     "layer above"),
    ("two screens include each other", "screens/help/help.h", '#include "screens/about/about.h"', "circle"),
    ("two files of one folder include each other", "ui/click_map.h", '#include "ui/screen_kit.h"', "file circle"),
]
# Plants that need a second line elsewhere to close a circle.
PARTNERS = {
    "two screens include each other": ("screens/about/about.h", '#include "screens/help/help.h"'),
}


def run_check(src):
    return subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="fletchwise-layers-")
        self.src = os.path.join(self.tmp, "src")
        shutil.copytree(os.path.join(ROOT, "src"), self.src)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def plant(self, rel, line):
        path = os.path.join(self.src, rel)
        self.assertTrue(os.path.isfile(path), rel)
        with open(path, "a", encoding="utf-8") as f:
            f.write("\n" + line + "\n")

    def test_the_tree_passes(self):
        result = run_check(self.src)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("no circle", result.stdout)
        self.assertIn("no file circle", result.stdout)
        self.assertIn("platform rooms base < host", result.stdout)

    def test_each_planted_fault_fails(self):
        for what, rel, line, word in PLANTS:
            with self.subTest(what):
                shutil.rmtree(self.src)
                shutil.copytree(os.path.join(ROOT, "src"), self.src)
                if what in PARTNERS:
                    self.plant(*PARTNERS[what])
                self.plant(rel, line)
                result = run_check(self.src)
                self.assertEqual(result.returncode, 1, what + ": " + result.stdout)
                self.assertIn(word, result.stdout)
                named = os.path.splitext(rel)[0] if "circle" in word else rel
                self.assertIn(named if word != "circle" else "screens/", result.stdout)

    def test_every_command_may_draw_the_main_screen_and_run_calculate(self):
        screens = os.path.join(self.src, "screens")
        shared = ("main", "calculate")
        commands = sorted(d for d in os.listdir(screens) if d not in shared)
        self.assertIn("bow", commands)
        for command in commands:
            sources = sorted(n for n in os.listdir(os.path.join(screens, command)) if n.endswith(".cpp"))
            self.plant(f"screens/{command}/{sources[0]}",
                       '#include "screens/main/main_screen.h"\n#include "screens/calculate/calculate.h"')
        result = run_check(self.src)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_folder_without_a_layer_fails(self):
        os.makedirs(os.path.join(self.src, "extras"))
        with open(os.path.join(self.src, "extras", "x.cpp"), "w", encoding="utf-8") as f:
            f.write('#include "app/commands.h"\n')
        result = run_check(self.src)
        self.assertEqual(result.returncode, 1)
        self.assertIn("has no layer", result.stdout)


if __name__ == "__main__":
    unittest.main()

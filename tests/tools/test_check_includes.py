#!/usr/bin/python3
"""tools/check-includes: passes on this checkout, fails on an include into a
higher folder and names the file and line."""

import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-includes"


def run(root):
    return subprocess.run([str(CHECK), str(root)], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            path = root / "src" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_this_checkout_keeps_the_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_includes_downwards_and_sideways_within_a_folder_pass(self):
        root = self.tree({
            "platform/A.h": "#pragma once\n",
            "core/B.h": '#include "platform/A.h"\n',
            "requests/C.cpp": '#include "addressbook/D.h"\n#include "requests/C.h"\n',
            "app/E.cpp": '#include "tender/F.h"\n#include "widgets/G.h"\n#include <QString>\n',
        })
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_include_upwards_fails_and_names_the_file(self):
        cases = [
            ("core/Session.h", '#include "app/u_s.h"\n', "core/Session.h:1"),
            ("project/Store.cpp", '// x\n#include "widgets/ImageList.h"\n', "project/Store.cpp:2"),
            ("addressbook/Search.cpp", '#include "comparison/Sheet.h"\n',
             "addressbook/Search.cpp:1"),
            ("platform/Grid.h", '  #  include "core/Session.h"\n', "platform/Grid.h:1"),
        ]
        for name, text, where in cases:
            with self.subTest(name=name):
                result = run(self.tree({name: text}))
                self.assertEqual(result.returncode, 1)
                self.assertIn(where, result.stderr)

    def test_a_folder_outside_the_layers_is_named(self):
        result = run(self.tree({"misc/X.h": "#pragma once\n"}))
        self.assertEqual(result.returncode, 1)
        self.assertIn("misc", result.stderr)


if __name__ == "__main__":
    unittest.main()

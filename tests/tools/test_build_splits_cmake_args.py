#!/usr/bin/python3
"""tools/build hands VORPLANDO_CMAKE_ARGS to cmake split as the shell splits
it: a quoted argument stays one argument with its spaces, so that several
compiler flags fit in one -DCMAKE_CXX_FLAGS=..., and nothing in it runs."""

import os
import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Stands in for cmake: writes each argument of the configure call on a line.
FAKE_CMAKE = """#!/bin/sh
if [ "$1" = "-S" ]; then
  for a in "$@"; do printf '%s\\n' "$a"; done > "$ARGS_FILE"
fi
exit 0
"""


class BuildSplitsCmakeArgsTest(unittest.TestCase):
    def configure_args(self, cmake_args):
        with tempfile.TemporaryDirectory() as temp:
            temp = pathlib.Path(temp)
            (temp / "bin").mkdir()
            cmake = temp / "bin" / "cmake"
            cmake.write_text(FAKE_CMAKE)
            cmake.chmod(0o755)
            env = dict(os.environ, PATH=f"{temp / 'bin'}:{os.environ['PATH']}",
                       ARGS_FILE=str(temp / "args"), VORPLANDO_BUILD_DIR=str(temp / "build"),
                       VORPLANDO_CMAKE_ARGS=cmake_args)
            result = subprocess.run([str(ROOT / "tools" / "build")], env=env, cwd=temp,
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertFalse((temp / "ran").exists())
            return (temp / "args").read_text().splitlines()

    def test_a_quoted_argument_keeps_its_spaces(self):
        args = self.configure_args(
            "-DCMAKE_CXX_COMPILER=clang++ "
            "-DCMAKE_CXX_FLAGS='-fsanitize=address,undefined -fno-omit-frame-pointer' "
            '-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"')
        self.assertIn("-DCMAKE_CXX_COMPILER=clang++", args)
        self.assertIn("-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer",
                      args)
        self.assertIn("-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined", args)
        self.assertNotIn("-fno-omit-frame-pointer'", args)

    def test_nothing_in_the_arguments_runs(self):
        # A shell would run these, inside double quotes too.
        args = self.configure_args('-DX="$(touch ran)" "-DY=`touch ran`"')
        self.assertIn("-DX=$(touch ran)", args)
        self.assertIn("-DY=`touch ran`", args)

    def test_no_arguments_add_none(self):
        args = self.configure_args("")
        self.assertNotIn("", args)
        self.assertEqual(args[:2], ["-S", str(ROOT)])


if __name__ == "__main__":
    unittest.main()

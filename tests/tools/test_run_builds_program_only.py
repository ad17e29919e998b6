#!/usr/bin/python3
"""tools/run builds the program alone: a first start must not wait for every
test and benchmark to compile."""

import os
import pathlib
import re
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("VORPLANDO_BUILD_DIR", ROOT / "build"))


class RunBuildsProgramOnlyTest(unittest.TestCase):
    def test_tools_run_builds_only_the_program_target(self):
        run = (ROOT / "tools" / "run").read_text()
        builds = [line for line in run.splitlines() if "tools/build" in line
                  and not line.lstrip().startswith("#")]
        self.assertEqual(len(builds), 1, builds)
        self.assertRegex(builds[0], r"--target vorplando\b")

    def test_the_program_target_needs_no_test_or_benchmark(self):
        commands = subprocess.run(["ninja", "-C", str(BUILD), "-t", "commands", "vorplando"],
                                  capture_output=True, text=True, check=True).stdout
        self.assertIn("src/main.cpp", commands)
        for line in commands.splitlines():
            # The checkout's own folder may be named like anything, "bench" too.
            inside = line.replace(str(ROOT), "<root>")
            self.assertIsNone(re.search(r"(tests/|bench/|_test\b|_bench\b|_fuzz\b)", inside),
                              line)


if __name__ == "__main__":
    unittest.main()

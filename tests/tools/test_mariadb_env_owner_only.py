#!/usr/bin/python3
"""tools/services/mariadb.sh writes DIR/env, which holds the database
password, readable by its owner only: when it starts a server, and when a
start finds its server running with an env file that an older start left
readable by others."""

import os
import pathlib
import stat
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "services" / "mariadb.sh"


def mode(path):
    return stat.S_IMODE(path.stat().st_mode)


class MariadbEnvOwnerOnlyTest(unittest.TestCase):
    def mariadb(self, *args):
        result = subprocess.run(["bash", "-c", 'umask 022; exec "$0" "$@"', str(SCRIPT), *args],
                                capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_env_is_0600_on_every_start(self):
        with tempfile.TemporaryDirectory() as temp:
            folder = pathlib.Path(temp) / "db"
            env = folder / "env"
            try:
                self.mariadb("start", str(folder))
                self.assertIn("VORPLANDO_DB_PASSWORD=", env.read_text())
                self.assertEqual(mode(env), 0o600)

                env.chmod(0o644)
                self.mariadb("start", str(folder))  # the server still runs
                self.assertEqual(mode(env), 0o600)
                self.assertIn("VORPLANDO_DB_PASSWORD=", env.read_text())
            finally:
                subprocess.run([str(SCRIPT), "stop", str(folder)], capture_output=True,
                               timeout=120)


if __name__ == "__main__":
    unittest.main()

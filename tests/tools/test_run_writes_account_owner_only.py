#!/usr/bin/python3
"""tools/run writes the demo account.dat readable by its owner only, from the
first write on: the file holds a password."""

import os
import pathlib
import shutil
import stat
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def stub(path, body):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("#!/usr/bin/env bash\n" + body)
    path.chmod(0o755)


class RunWritesAccountOwnerOnlyTest(unittest.TestCase):
    def test_account_dat_is_0600_when_the_program_starts(self):
        with tempfile.TemporaryDirectory() as temp:
            checkout = pathlib.Path(temp) / "checkout"
            (checkout / "tools").mkdir(parents=True)
            shutil.copy(ROOT / "tools" / "run", checkout / "tools" / "run")
            # Setup and build do nothing here; the program reports the mode
            # account.dat has when it starts.
            stub(checkout / "tools" / "setup", "exit 0\n")
            stub(checkout / "tools" / "build", "exit 0\n")
            (checkout / "src" / "addressbook").mkdir(parents=True)
            (checkout / "src" / "addressbook" / "netnummers.dat").write_text("010\n")
            build = pathlib.Path(temp) / "build"
            stub(build / "vorplando",
                 'stat -c %a "$VORPLANDO_HOME/account.dat"\n'
                 'cat "$VORPLANDO_HOME/account.dat"\n')
            home = pathlib.Path(temp) / "home"
            env = dict(os.environ, VORPLANDO_HOME=str(home), VORPLANDO_BUILD_DIR=str(build),
                       VORPLANDO_DB_HOST="127.0.0.1")
            result = subprocess.run(["bash", "-c", "umask 022; exec tools/run"], cwd=checkout,
                                    env=env, capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = result.stdout.splitlines()
            self.assertIn("600", lines)
            self.assertIn("wachtwoord=demo", lines)
            self.assertEqual(stat.S_IMODE((home / "account.dat").stat().st_mode), 0o600)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""tools/run keeps the files that hold a password (account.dat,
instellingen.dat) readable by their owner only: the demo account.dat from its
first write on, and a file an older run or a hand edit left readable by
others on every start."""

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


def mode(path):
    return stat.S_IMODE(path.stat().st_mode)


class RunWritesAccountOwnerOnlyTest(unittest.TestCase):
    def run_tools_run(self, temp, home):
        """tools/run in a checkout of its own, with setup and build doing
        nothing; the program prints the modes its files have when it starts."""
        checkout = pathlib.Path(temp) / "checkout"
        (checkout / "tools").mkdir(parents=True)
        shutil.copy(ROOT / "tools" / "run", checkout / "tools" / "run")
        stub(checkout / "tools" / "setup", "exit 0\n")
        stub(checkout / "tools" / "build", "exit 0\n")
        (checkout / "src" / "addressbook").mkdir(parents=True)
        (checkout / "src" / "addressbook" / "netnummers.dat").write_text("010\n")
        build = pathlib.Path(temp) / "build"
        stub(build / "vorplando",
             'for f in account.dat instellingen.dat; do\n'
             '  [ -f "$VORPLANDO_HOME/$f" ] && echo "$f $(stat -c %a "$VORPLANDO_HOME/$f")"\n'
             'done\n'
             'cat "$VORPLANDO_HOME/account.dat"\n')
        env = dict(os.environ, VORPLANDO_HOME=str(home), VORPLANDO_BUILD_DIR=str(build),
                   VORPLANDO_DB_HOST="127.0.0.1")
        result = subprocess.run(["bash", "-c", "umask 022; exec tools/run"], cwd=checkout,
                                env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.splitlines()

    def test_account_dat_is_0600_when_the_program_starts(self):
        with tempfile.TemporaryDirectory() as temp:
            home = pathlib.Path(temp) / "home"
            lines = self.run_tools_run(temp, home)
            self.assertIn("account.dat 600", lines)
            self.assertIn("wachtwoord=demo", lines)
            self.assertEqual(mode(home / "account.dat"), 0o600)

    def test_files_left_readable_by_others_are_the_owners_alone_again(self):
        cases = [
            ("an account.dat of an older run", {"account.dat": 0o644}),
            ("an instellingen.dat written by hand", {"instellingen.dat": 0o644}),
            ("both, readable by the group only", {"account.dat": 0o640,
                                                  "instellingen.dat": 0o640}),
        ]
        for label, files in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as temp:
                home = pathlib.Path(temp) / "home"
                home.mkdir()
                for name, file_mode in files.items():
                    path = home / name
                    path.write_text("[server_data]\r\nemail=eigen@bouw.test\r\n"
                                    "wachtwoord=eigen\r\n" if name == "account.dat"
                                    else "[FROM]\r\nPassword=geheim\r\n")
                    path.chmod(file_mode)
                lines = self.run_tools_run(temp, home)
                for name in files:
                    self.assertIn(f"{name} 600", lines)
                    self.assertEqual(mode(home / name), 0o600)
                # An account of the user's own is kept as it is.
                if "account.dat" in files:
                    self.assertIn("wachtwoord=eigen", lines)


if __name__ == "__main__":
    unittest.main()

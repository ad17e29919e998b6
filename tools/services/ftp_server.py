#!/usr/bin/python3
"""Local FTP server for the tests: the portal host's FTP side.

One user with full rights whose home is DIR/root; the folder
public_html/temp, where uploads are put before they are registered over
HTTP, exists from the start. Passive mode only on 127.0.0.1; the data ports
are chosen by the system.

Test controls, files in DIR read at the moment they apply:
  DIR/refuse_logins  while it exists every login is answered with 530.
  DIR/refuse_store   one name part per line: a store whose file name contains
                     one of them is answered with 550 and nothing is kept.
  DIR/throttle       lines "<bytes per second> <name part>": a store whose
                     file name contains the part is received no faster than
                     that, so that a transfer can be cancelled halfway.
Keyed by name parts, the last two do not touch other tests' transfers;
refuse_logins acts on every connection.

Usage: ftp_server.py --dir DIR      (runs until SIGTERM or SIGINT)
Login from VORPLANDO_FTP_USER / VORPLANDO_FTP_PASSWORD (default portal / portaal).
"""

import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

HOST = "127.0.0.1"


def write_env(folder, values):
    tmp = os.path.join(folder, "env.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        for key, value in values.items():
            f.write(f"{key}={value}\n")
    os.replace(tmp, os.path.join(folder, "env"))


def remove_env(folder):
    """An env file left from an earlier run must not be taken for this one."""
    for name in ("env", "env.tmp"):
        try:
            os.remove(os.path.join(folder, name))
        except FileNotFoundError:
            pass


def control_lines(folder, name):
    """The non-empty lines of a control file; none when it does not exist."""
    try:
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]
    except FileNotFoundError:
        return []


def throttle_for(folder, filename):
    """Bytes per second for a store of this name; 0 is no limit."""
    for line in control_lines(folder, "throttle"):
        rate, _, part = line.partition(" ")
        if part and part in filename and rate.isdigit():
            return int(rate)
    return 0


def main():
    parser = argparse.ArgumentParser(description="Local FTP server for the tests")
    parser.add_argument("--dir", required=True, help="data folder (made when missing)")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)

    folder = os.path.abspath(args.dir)
    root = os.path.join(folder, "root")
    os.makedirs(os.path.join(root, "public_html", "temp"), exist_ok=True)
    remove_env(folder)
    user = os.environ.get("VORPLANDO_FTP_USER") or "portal"
    password = os.environ.get("VORPLANDO_FTP_PASSWORD") or "portaal"

    authorizer = DummyAuthorizer()
    # e l r a d f m w M T: change folder, list, read, append, delete, rename,
    # make folder, store, chmod, set time.
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    class DataHandler(ThrottledDTPHandler):
        # read_limit is looked up on the instance at every chunk, so one
        # store can be slowed down without touching the others.
        auto_sized_buffers = False

        def __init__(self, sock, cmd_channel):
            super().__init__(sock, cmd_channel)
            self.read_limit = getattr(cmd_channel, "store_limit", 0)

    class Handler(FTPHandler):
        dtp_handler = DataHandler

        def ftp_PASS(self, line):
            if os.path.exists(os.path.join(folder, "refuse_logins")):
                self.respond("530 Login refused by test control.")
                return
            return super().ftp_PASS(line)

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if any(part in name for part in control_lines(folder, "refuse_store")):
                self.respond("550 Store refused by test control.")
                return
            # The data connection may open before or after this command.
            self.store_limit = throttle_for(folder, name)
            if self.data_channel is not None:
                self.data_channel.read_limit = self.store_limit
            return super().ftp_STOR(file, mode)

    Handler.authorizer = authorizer
    Handler.passive_ports = None  # each passive data socket binds port 0
    Handler.permit_foreign_addresses = False
    server = FTPServer((HOST, 0), Handler)

    stopping = []
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stopping.append(True))

    write_env(folder, {
        "VORPLANDO_FTP_HOST": HOST,
        "VORPLANDO_FTP_PORT": server.address[1],
        "VORPLANDO_FTP_USER": user,
        "VORPLANDO_FTP_PASSWORD": password,
        "VORPLANDO_TEST_FTP_ROOT": root,
        "VORPLANDO_TEST_FTP_DIR": folder,
    })
    # Short polls so that a signal ends the loop soon; the library's own exit
    # handling would log at info level and raise from inside handlers.
    while not stopping:
        server.serve_forever(timeout=0.2, blocking=False, handle_exit=False)
    server.close_all()
    remove_env(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Local FTP server for the tests: the portal host's FTP side.

One user with full rights whose home is DIR/root; the folder
public_html/temp, where uploads are put before they are registered over
HTTP, exists from the start. Passive mode only on 127.0.0.1; the data ports
are chosen by the system.

Usage: ftp_server.py --dir DIR      (runs until SIGTERM or SIGINT)
Login from VORPLANDO_FTP_USER / VORPLANDO_FTP_PASSWORD (default portal / portaal).
"""

import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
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

    class Handler(FTPHandler):
        pass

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

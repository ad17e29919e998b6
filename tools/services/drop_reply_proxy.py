#!/usr/bin/python3
"""A loopback proxy in front of a MariaDB server that loses one chosen reply.

    drop_reply_proxy.py --target HOST:PORT --pattern REGEX --drop after|before|down

It listens on 127.0.0.1 on a free port, prints that port on the first line of
its output, and forwards every connection to the server. The first statement
a client sends as a plain query (COM_QUERY) whose text matches REGEX (a
Python regular expression, case-blind), or the first execution of a prepared
statement whose text matches, is treated so:

  after   the statement goes to the server, which runs it; its reply is not
          passed on: both sockets are closed when it arrives, as a network
          that fails at that moment would. The client reads a lost connection
          although the server did the work.
  before  both sockets are closed instead of sending the statement on: the
          server never sees it.
  down    as after, and then the server is gone for a while: every new
          connection is closed at once, until a line "up" comes on standard
          input (it answers "up"), as a server that died right after doing
          the statement and was started again.

After that one statement the proxy forwards everything as it is, new
connections included. With --wait it loses nothing until it reads a line
"arm" on its standard input (it answers "armed"). It stops when its standard
input closes or on SIGTERM.
"""

import argparse
import re
import select
import socket
import sys
import threading

COM_QUERY = 0x03
COM_STMT_PREPARE = 0x16
COM_STMT_EXECUTE = 0x17


class Trap:
    """The one statement to lose, shared by every connection."""

    def __init__(self, pattern, drop, armed):
        self.pattern = re.compile(pattern.encode("utf-8"), re.IGNORECASE | re.DOTALL)
        self.drop = drop
        self.armed = armed
        self.lock = threading.Lock()
        self.down = threading.Event()

    def matches(self, payload):
        with self.lock:
            return self.armed and bool(self.pattern.search(payload[1:]))

    def springs(self, payload, prepared):
        """Whether this packet is the one: a matching plain query, or the
        execution of a statement whose preparation matched (`prepared`)."""
        if not payload:
            return False
        if payload[0] == COM_STMT_EXECUTE and prepared:
            with self.lock:
                if self.armed:
                    self.armed = False
                    return True
            return False
        if payload[0] != COM_QUERY or not self.matches(payload):
            return False
        with self.lock:
            if not self.armed:
                return False
            self.armed = False
            return True


def close_both(a, b):
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        s.close()


def serve(client, target, trap):
    try:
        server = socket.create_connection(target)
    except OSError:
        client.close()
        return
    pending = bytearray()  # client bytes of a packet not yet whole
    prepared = False  # a matching statement was prepared on this connection
    swallow = False  # the server's next bytes are the reply to lose
    try:
        while True:
            readable, _, _ = select.select([client, server], [], [])
            if server in readable:
                data = server.recv(1 << 16)
                if not data or swallow:
                    break
                client.sendall(data)
            if client in readable:
                data = client.recv(1 << 16)
                if not data:
                    break
                pending += data
                # Whole packets go on one by one: a 3-byte length, a
                # sequence byte, then the payload.
                while len(pending) >= 4:
                    size = int.from_bytes(pending[0:3], "little")
                    if len(pending) < 4 + size:
                        break
                    packet = bytes(pending[: 4 + size])
                    del pending[: 4 + size]
                    payload = packet[4:]
                    if payload and payload[0] == COM_STMT_PREPARE and trap.matches(payload):
                        prepared = True
                    if trap.springs(payload, prepared):
                        sys.stderr.write("drop_reply_proxy: %s %r\n" % (trap.drop, packet[5:80]))
                        if trap.drop == "before":
                            return
                        if trap.drop == "down":
                            trap.down.set()
                        swallow = True
                    server.sendall(packet)
    except OSError:
        pass
    finally:
        close_both(client, server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, help="HOST:PORT of the server")
    parser.add_argument("--pattern", required=True)
    parser.add_argument("--drop", choices=["after", "before", "down"], default="after")
    parser.add_argument("--wait", action="store_true",
                        help="lose nothing until a line 'arm' comes on standard input")
    args = parser.parse_args()
    host, port = args.target.rsplit(":", 1)
    target = (host, int(port))
    trap = Trap(args.pattern, args.drop, not args.wait)

    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)

    # Ends with the process that started it: a closed standard input.
    stop = threading.Event()

    def watch_stdin():
        for line in sys.stdin:
            if line.strip() == "arm":
                with trap.lock:
                    trap.armed = True
                print("armed", flush=True)
            elif line.strip() == "up":
                trap.down.clear()
                print("up", flush=True)
        stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    while not stop.is_set():
        readable, _, _ = select.select([listener], [], [], 0.2)
        if not readable:
            continue
        client, _ = listener.accept()
        if trap.down.is_set():
            client.close()
            continue
        threading.Thread(target=serve, args=(client, target, trap), daemon=True).start()
    listener.close()


if __name__ == "__main__":
    main()

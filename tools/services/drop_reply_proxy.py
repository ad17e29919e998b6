#!/usr/bin/python3
"""A loopback proxy in front of a MariaDB server that loses one chosen reply.

    drop_reply_proxy.py --target HOST:PORT --pattern REGEX
                        --drop after|before|down|cut|stall-after|stall-before
                        [--cut-after BYTES] [--times N]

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
  cut     the statement goes to the server; the first BYTES of its reply
          (--cut-after) are passed on, then both sockets are closed, as a
          network that fails in the middle of a reply.
  stall-after
          the statement goes to the server; from then on nothing more moves
          on any connection, new ones included (their server greets, the
          client never hears it), and no socket is closed: a dead router or
          a suspended server, which the client notices only by its own
          time-outs.
  stall-before
          the same, from the statement on: the server never sees it. Of a
          prepared statement whose text matches, its first piece of a value
          sent ahead or its execution, whichever comes first, is the one; the
          client's sending stops being read, so that a large value fills the
          sockets' buffers and its sender waits.

After that one statement (for the stalls: until the proxy ends) the proxy
forwards everything as it is, new connections included; with --times N the
first N matching statements are treated so. With --wait it loses nothing until it reads a line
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
COM_STMT_SEND_LONG_DATA = 0x18
STALLS = ("stall-after", "stall-before")


class Trap:
    """The one statement to lose, shared by every connection."""

    def __init__(self, pattern, drop, armed, cut_after, times):
        self.pattern = re.compile(pattern.encode("utf-8"), re.IGNORECASE | re.DOTALL)
        self.drop = drop
        self.times = times
        self.armed = times if armed else 0  # how many statements are still to treat
        self.cut_after = cut_after
        self.lock = threading.Lock()
        # Set once a stall has sprung: every connection stops where it is.
        self.stalled = threading.Event()
        # Set while a server that went down after its statement is gone.
        self.down = threading.Event()

    def matches(self, payload):
        with self.lock:
            return self.armed and bool(self.pattern.search(payload[1:]))

    def springs(self, payload, prepared):
        """Whether this packet is the one: a matching plain query, or the
        execution of a statement whose preparation matched (`prepared`)."""
        if not payload:
            return False
        ahead = payload[0] == COM_STMT_SEND_LONG_DATA and self.drop in STALLS
        if (payload[0] == COM_STMT_EXECUTE or ahead) and prepared:
            return self.spring()
        if payload[0] != COM_QUERY or not self.matches(payload):
            return False
        return self.spring()

    def spring(self):
        with self.lock:
            if not self.armed:
                return False
            self.armed -= 1
            return True


def close_both(a, b):
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        s.close()


def hold(stop):
    """Keeps a stalled connection's sockets open, moving nothing, until the
    proxy ends."""
    stop.wait()


def serve(client, target, trap, stop):
    try:
        server = socket.create_connection(target)
    except OSError:
        client.close()
        return
    pending = bytearray()  # client bytes of a packet not yet whole
    prepared = False  # a matching statement was prepared on this connection
    swallow = None  # bytes of the server's next reply still passed on, once set
    try:
        while not trap.stalled.is_set():
            readable, _, _ = select.select([client, server], [], [], 0.1)
            if trap.stalled.is_set():
                break
            if server in readable:
                data = server.recv(1 << 16)
                if not data:
                    return
                if swallow is not None and len(data) >= swallow:
                    client.sendall(data[:swallow])
                    return
                client.sendall(data)
                if swallow is not None:
                    swallow -= len(data)
            if client in readable:
                data = client.recv(1 << 16)
                if not data:
                    return
                pending += data
                # Whole packets go on one by one: a 3-byte length, a
                # sequence byte, then the payload; a stall may spring on the
                # first bytes of a value sent ahead.
                while len(pending) >= 5:
                    size = int.from_bytes(pending[0:3], "little")
                    whole = len(pending) >= 4 + size
                    if not whole and pending[4] != COM_STMT_SEND_LONG_DATA:
                        break
                    packet = bytes(pending[: 4 + size])
                    payload = packet[4:]
                    if payload and payload[0] == COM_STMT_PREPARE and trap.matches(payload):
                        prepared = True
                    if trap.springs(payload, prepared):
                        sys.stderr.write("drop_reply_proxy: %s %r\n" % (trap.drop, packet[5:80]))
                        if trap.drop == "before":
                            return
                        if trap.drop == "down":
                            trap.down.set()
                        if trap.drop == "stall-before":
                            trap.stalled.set()
                            break
                        if trap.drop == "stall-after":
                            trap.stalled.set()
                        swallow = trap.cut_after if trap.drop == "cut" else 0
                    if not whole:
                        break
                    del pending[: 4 + size]
                    server.sendall(packet)
                    if trap.stalled.is_set():
                        break
        hold(stop)
    except OSError:
        pass
    finally:
        close_both(client, server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, help="HOST:PORT of the server")
    parser.add_argument("--pattern", required=True)
    parser.add_argument("--drop", choices=["after", "before", "down", "cut"] + list(STALLS),
                        default="after")
    parser.add_argument("--cut-after", type=int, default=0,
                        help="with --drop cut: the bytes of the reply passed on")
    parser.add_argument("--times", type=int, default=1,
                        help="how many matching statements are treated so")
    parser.add_argument("--wait", action="store_true",
                        help="lose nothing until a line 'arm' comes on standard input")
    args = parser.parse_args()
    host, port = args.target.rsplit(":", 1)
    target = (host, int(port))
    trap = Trap(args.pattern, args.drop, not args.wait, args.cut_after, args.times)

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
                    trap.armed = trap.times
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
        threading.Thread(target=serve, args=(client, target, trap, stop),
                         daemon=True).start()
    listener.close()


if __name__ == "__main__":
    main()

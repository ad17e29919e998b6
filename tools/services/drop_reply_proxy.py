#!/usr/bin/python3
"""A loopback proxy in front of a MariaDB server that loses one chosen reply.

    drop_reply_proxy.py --target HOST:PORT --pattern REGEX
                        --drop after|before|down|cut|stall-after|stall-before|silent|hold
                        [--cut-after BYTES] [--hold-ms MS] [--times N]
                        [--rate BYTES_PER_SECOND]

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
  silent  that one connection goes silent from the statement on, as a Wi-Fi
          or VPN link that drops: the first BYTES of what the client sends
          from there (--cut-after; 0: the statement never reaches the
          server) go on, then nothing more moves on it either way, no reply
          comes back, and neither socket is closed until the proxy ends. New
          connections pass as ever. A prepared statement springs it as the
          stalls do.
  hold    the statement reaches the server --hold-ms later, as a COMMIT that
          a stalled disk keeps the server from doing; whatever the client
          sends after it waits behind it. The server's side of the
          connection stays open until then, also when the client has given
          up and gone meanwhile; its reply is passed on if the client is
          still there.

After that one statement (for the stalls: until the proxy ends) the proxy
forwards everything as it is, new connections included; with --times N the
first N matching statements are treated so. With --wait it loses nothing until it reads a line
"arm" on its standard input (it answers "armed"). With --rate every
connection carries at most that many bytes a second each way, in small steps
that keep it moving, as a slow link does. It stops when its standard input
closes or on SIGTERM.
"""

import argparse
import re
import select
import socket
import sys
import threading
import time

COM_QUERY = 0x03
COM_STMT_PREPARE = 0x16
COM_STMT_EXECUTE = 0x17
COM_STMT_SEND_LONG_DATA = 0x18
STALLS = ("stall-after", "stall-before")
# The drops that a value sent ahead in pieces springs, on its first piece.
AHEAD = STALLS + ("silent",)


class Trap:
    """The one statement to lose, shared by every connection."""

    def __init__(self, pattern, drop, armed, cut_after, times, hold_ms=0):
        self.pattern = re.compile(pattern.encode("utf-8"), re.IGNORECASE | re.DOTALL)
        self.drop = drop
        self.times = times
        self.armed = times if armed else 0  # how many statements are still to treat
        self.cut_after = cut_after
        self.hold = hold_ms / 1000.0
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
        ahead = payload[0] == COM_STMT_SEND_LONG_DATA and self.drop in AHEAD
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


class Pace:
    """Sends at most `rate` bytes a second (0: as fast as they come), in
    steps of a twentieth of a second."""

    def __init__(self, rate):
        self.rate = rate
        # What is read at once: a slow link passes a few kilobytes at a time.
        self.chunk = max(1, rate // 20) if rate else 1 << 16

    def narrow(self, sock):
        """A slow link holds little in flight. Set before the connection is
        made: a small receive buffer, and the segment size of a real network
        instead of loopback's 64 KiB, from which the sender sizes its own
        buffer (tens of times more on loopback). So the sender waits for the
        link as it goes instead of handing everything over at once and then
        waiting long for the reply."""
        if self.rate:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, max(4096, self.rate // 20))
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 1460)

    def send(self, sock, data):
        if not self.rate:
            sock.sendall(data)
            return
        for start in range(0, len(data), self.chunk):
            sock.sendall(data[start:start + self.chunk])
            time.sleep(len(data[start:start + self.chunk]) / self.rate)


def serve(client, target, trap, stop, pace):
    try:
        server = socket.socket()
        pace.narrow(server)
        server.connect(target)
    except OSError:
        client.close()
        return
    pending = bytearray()  # client bytes of a packet not yet whole
    prepared = False  # a matching statement was prepared on this connection
    swallow = None  # bytes of the server's next reply still passed on, once set
    silent = None  # client bytes still passed on before this connection goes silent
    held = None  # client bytes held back until `release`
    release = 0.0
    gone = False  # the client closed its side while bytes were held
    try:
        while not trap.stalled.is_set():
            if silent == 0:
                break
            watched = [server] if gone else [client, server]
            readable, _, _ = select.select(watched, [], [], 0.05)
            if trap.stalled.is_set():
                break
            if held is not None and time.monotonic() >= release:
                server.sendall(bytes(held))
                held = None
                if gone:
                    # The server does what it got; its reply has nobody to go to.
                    server.settimeout(30)
                    while server.recv(1 << 16):
                        pass
                    return
            if server in readable:
                data = server.recv(pace.chunk)
                if not data:
                    return
                if silent is not None or gone:
                    continue  # nothing comes back
                if swallow is not None and len(data) >= swallow:
                    client.sendall(data[:swallow])
                    return
                pace.send(client, data)
                if swallow is not None:
                    swallow -= len(data)
            if not gone and client in readable:
                data = client.recv(pace.chunk)
                if not data:
                    if held is None:
                        return
                    gone = True
                    continue
                if silent is not None:
                    server.sendall(data[:silent])
                    silent -= min(silent, len(data))
                    continue
                if held is not None:
                    held += data
                    continue
                if pace.rate:
                    # A slow link carries bytes as they come, not statements.
                    pace.send(server, data)
                    continue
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
                        if trap.drop == "silent":
                            silent = min(trap.cut_after, len(pending))
                            server.sendall(bytes(pending[:silent]))
                            silent = trap.cut_after - silent
                            pending.clear()
                            break
                        if trap.drop == "hold":
                            held = bytearray(pending)
                            release = time.monotonic() + trap.hold
                            pending.clear()
                            break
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
                    pace.send(server, packet)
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
    parser.add_argument("--drop",
                        choices=["after", "before", "down", "cut", "silent", "hold"] + list(STALLS),
                        default="after")
    parser.add_argument("--cut-after", type=int, default=0,
                        help="with --drop cut: the bytes of the reply passed on; with "
                        "--drop silent: the bytes of the client's passed on")
    parser.add_argument("--hold-ms", type=int, default=0,
                        help="with --drop hold: how long the statement is held")
    parser.add_argument("--rate", type=int, default=0,
                        help="bytes a second each way on every connection (0: no limit)")
    parser.add_argument("--times", type=int, default=1,
                        help="how many matching statements are treated so")
    parser.add_argument("--wait", action="store_true",
                        help="lose nothing until a line 'arm' comes on standard input")
    args = parser.parse_args()
    host, port = args.target.rsplit(":", 1)
    target = (host, int(port))
    trap = Trap(args.pattern, args.drop, not args.wait, args.cut_after, args.times,
                args.hold_ms)
    pace = Pace(args.rate)

    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    pace.narrow(listener)  # accepted connections take it over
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
        threading.Thread(target=serve, args=(client, target, trap, stop, pace),
                         daemon=True).start()
    listener.close()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Local SMTP server for the tests.

Three listeners on 127.0.0.1: plain SMTP (no STARTTLS offered, yet AUTH taken
over the plain connection, as careless servers do), SMTP that requires
STARTTLS before AUTH and MAIL, and SMTP over implicit TLS. The TLS certificate
is made at start, signed by a private CA whose certificate is DIR/ca.pem.

Every AUTH command that reaches the login step is noted in DIR/auth.log, one
JSON line each: {"port_kind": ..., "tls": true/false, "mechanism": ...},
written before the server answers it.

Every accepted mail lands in DIR/received as <id>.eml (the DATA bytes) and
<id>.json (envelope). The .json is written last, so whoever sees it can read
the whole mail.

Test controls, read when a connection comes in:
  DIR/drop_next      holds N (empty = 1): the next N connections are closed
                     without a greeting; the file counts down and disappears.
  DIR/refuse_logins  while it exists every AUTH is answered with 535.
A recipient whose address begins with "geweigerd" is refused with 550, so a
test can have one mail of a batch refused without touching the others. A mail
to a recipient that begins with "traag" is answered only after a while (two
seconds, or N seconds for "traagN"), so that a test can act while it is under
way. A mail to a recipient that begins with "afgewezen" is refused after its
data with 554, as spam filters do; for one that begins with "verbroken" the
server resets the connection (RST) instead of answering the data.

Usage: smtp_server.py --dir DIR      (runs until SIGTERM or SIGINT)
"""

import argparse
import asyncio
import itertools
import json
import logging
import os
import signal
import socket
import ssl
import struct
import subprocess
import sys
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, syntax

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


def write_atomic(path, data):
    folder, name = os.path.split(path)
    tmp = os.path.join(folder, "." + name + ".tmp")
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def make_certificates(folder):
    """A private CA and a server certificate for localhost / 127.0.0.1."""
    def p(name):
        return os.path.join(folder, name)

    def openssl(*args):
        subprocess.run(["openssl", *args], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", p("ca.key"), "-out", p("ca.pem"),
            "-days", "3650", "-subj", "/CN=Vorplando test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-new", *ec, "-keyout", p("server.key"), "-out", p("server.csr"),
            "-subj", "/CN=localhost")
    with open(p("server.ext"), "w", encoding="ascii") as f:
        f.write("basicConstraints=critical,CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                "subjectKeyIdentifier=hash\n"
                "authorityKeyIdentifier=keyid,issuer\n")
    openssl("x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"),
            "-CAkey", p("ca.key"), "-CAcreateserial", "-days", "825",
            "-extfile", p("server.ext"), "-out", p("server.pem"))
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(p("server.pem"), p("server.key"))
    return ctx


class Mailbox:
    """Checks logins, writes received mails and applies the test controls."""

    def __init__(self, folder, user, password):
        self.folder = folder
        self.received = os.path.join(folder, "received")
        os.makedirs(self.received, exist_ok=True)
        self.user = user
        self.password = password
        self.counter = itertools.count(1)

    def take_drop(self):
        """True when this connection must be dropped (consumes one count)."""
        path = os.path.join(self.folder, "drop_next")
        try:
            with open(path, encoding="ascii") as f:
                text = f.read().strip()
        except FileNotFoundError:
            return False
        try:
            count = int(text) if text else 1
        except ValueError:
            count = 1
        if count <= 1:
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
        else:
            write_atomic(path, str(count - 1).encode("ascii"))
        return count >= 1

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if os.path.exists(os.path.join(self.folder, "refuse_logins")):
            return AuthResult(success=False, handled=False)
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        password = auth_data.password.decode("utf-8", "replace")
        if login == self.user and password == self.password:
            return AuthResult(success=True, auth_data=login)
        return AuthResult(success=False, handled=False)

    def store(self, kind, session, envelope):
        name = f"{time.time_ns()}-{os.getpid()}-{next(self.counter)}"
        base = os.path.join(self.received, name)
        write_atomic(base + ".eml", envelope.original_content)
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "port_kind": kind,
            "auth_user": session.auth_data if session.authenticated else None,
        }
        write_atomic(base + ".json", json.dumps(meta, ensure_ascii=False).encode("utf-8"))


def slow_seconds(address):
    """How long a mail to this recipient waits for its answer (0: not)."""
    local = address.lower()
    if not local.startswith("traag"):
        return 0
    digits = ""
    for c in local[len("traag"):]:
        if not c.isdigit():
            break
        digits += c
    return min(int(digits), 60) if digits else 2


class Handler:
    def __init__(self, mailbox, kind):
        self.mailbox = mailbox
        self.kind = kind

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("geweigerd"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        delay = max((slow_seconds(a) for a in envelope.rcpt_tos), default=0)
        if delay:
            await asyncio.sleep(delay)
        if any(a.lower().startswith("verbroken") for a in envelope.rcpt_tos):
            sock = server.transport.get_extra_info("socket")
            if sock is not None:
                # A linger of zero makes the close a reset.
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            server.transport.abort()
            return "421 4.3.0 connection reset"
        if any(a.lower().startswith("afgewezen") for a in envelope.rcpt_tos):
            return "554 5.7.1 Message rejected: looks like spam"
        self.mailbox.store(self.kind, session, envelope)
        return "250 OK"


class LoggingSMTP(SMTP):
    """Notes every AUTH command in DIR/auth.log, with whether the connection
    was encrypted when it came."""

    def __init__(self, handler, *, kind, auth_log, **options):
        super().__init__(handler, **options)
        self.kind = kind
        self.auth_log = auth_log

    @syntax("AUTH <mechanism>")
    async def smtp_AUTH(self, arg):
        words = (arg or "").split()
        entry = {
            "port_kind": self.kind,
            "tls": self.kind == "tls" or self._tls_protocol is not None,
            "mechanism": words[0].upper() if words else "",
        }
        with open(self.auth_log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")
        return await super().smtp_AUTH(arg)


class Dropper(asyncio.Protocol):
    """Accepts a connection and hangs up at once, before any greeting."""

    def connection_made(self, transport):
        transport.close()


async def serve(folder, user, password):
    tls = make_certificates(folder)
    mailbox = Mailbox(folder, user, password)

    def factory(kind, **options):
        handler = Handler(mailbox, kind)

        def make():
            if mailbox.take_drop():
                return Dropper()
            return LoggingSMTP(handler, kind=kind, auth_log=os.path.join(folder, "auth.log"),
                               hostname="localhost", authenticator=mailbox.authenticate,
                               **options)
        return make

    loop = asyncio.get_running_loop()
    listeners = {
        # The plain listener lets clients log in without TLS, as some servers do.
        "PLAIN": (factory("plain", auth_require_tls=False), None),
        "STARTTLS": (factory("starttls", tls_context=tls, require_starttls=True,
                             auth_require_tls=True), None),
        # Implicit TLS is encrypted from the first byte; aiosmtpd does not see
        # that itself, so it must not ask for STARTTLS before AUTH.
        "TLS": (factory("tls", auth_require_tls=False), tls),
    }
    servers, ports = [], {}
    for key, (make, ssl_ctx) in listeners.items():
        server = await loop.create_server(make, HOST, 0, ssl=ssl_ctx)
        servers.append(server)
        ports[key] = server.sockets[0].getsockname()[1]

    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)

    write_env(folder, {
        "VORPLANDO_TEST_SMTP_HOST": HOST,
        "VORPLANDO_TEST_SMTP_PLAIN_PORT": ports["PLAIN"],
        "VORPLANDO_TEST_SMTP_STARTTLS_PORT": ports["STARTTLS"],
        "VORPLANDO_TEST_SMTP_TLS_PORT": ports["TLS"],
        "VORPLANDO_TEST_SMTP_USER": user,
        "VORPLANDO_TEST_SMTP_PASSWORD": password,
        "VORPLANDO_TEST_SMTP_DIR": folder,
        "VORPLANDO_MAIL_CAFILE": os.path.join(folder, "ca.pem"),
    })
    await stop.wait()
    for server in servers:
        server.close()
    for server in servers:
        await server.wait_closed()


def interrupted(*_):
    raise KeyboardInterrupt


def main():
    # Until the event loop takes the signals over, SIGTERM ends us like SIGINT.
    signal.signal(signal.SIGTERM, interrupted)
    parser = argparse.ArgumentParser(description="Local SMTP server for the tests")
    parser.add_argument("--dir", required=True, help="data folder (made when missing)")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    folder = os.path.abspath(args.dir)
    os.makedirs(folder, exist_ok=True)
    remove_env(folder)
    user = os.environ.get("VORPLANDO_TEST_SMTP_USER") or "tester"
    password = os.environ.get("VORPLANDO_TEST_SMTP_PASSWORD") or "geheim"
    try:
        asyncio.run(serve(folder, user, password))
    except KeyboardInterrupt:
        pass
    except subprocess.CalledProcessError as e:
        sys.stderr.write(f"smtp_server: openssl failed: {e.stderr.decode(errors='replace')}\n")
        return 1
    finally:
        remove_env(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())

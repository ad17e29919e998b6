"""A postcode lookup site on loopback for the geocoding tests.

Prints its port on the first line of standard output. Pages by postcode:
1011AB coordinates quoted, 2000XX unquoted, 3000YY none, 4000ZZ an error
status, 5000SL a delay past any time-out of the tests, 6000NE out of range;
anything else none. /count/<postcode> gives how often the postcode was asked.
"""
import collections
import http.server
import sys
import threading
import time

counts = collections.Counter()
lock = threading.Lock()

QUOTED = (b'<html><body><div itemscope itemtype="https://schema.org/GeoCoordinates">'
          b'<meta itemprop="latitude" content="52.3731" />'
          b'<meta itemprop="longitude" content="4.8922" /></div></body></html>')
UNQUOTED = (b'<script type="application/ld+json">{"@type": "GeoCoordinates", '
            b'"latitude": 52.3731, "longitude": 4.8922}</script>')
NONE = b'<html><body>GeoCoordinates onbekend</body></html>'
OUT_OF_RANGE = (b'<div itemtype="GeoCoordinates"><meta itemprop="latitude" content="152.1">'
                b'<meta itemprop="longitude" content="4.8"></div>')


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        if parts[0] == "count":
            with lock:
                self.send(200, str(counts[parts[-1]]).encode())
            return
        postcode = parts[-1]
        with lock:
            counts[postcode] += 1
        if postcode == "1011AB":
            self.send(200, QUOTED)
        elif postcode == "2000XX":
            self.send(200, UNQUOTED)
        elif postcode == "4000ZZ":
            self.send(500, b"storing")
        elif postcode == "5000SL":
            time.sleep(30)
            self.send(200, QUOTED)
        elif postcode == "6000NE":
            self.send(200, OUT_OF_RANGE)
        else:
            self.send(200, NONE)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()

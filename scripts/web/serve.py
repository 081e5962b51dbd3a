#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1 as a static web host would: each file's precompressed
.br or .gz copy when the browser takes it, content-hashed files cached for ever, the rest
revalidated.

Usage: serve.py DIRECTORY PORT (0 for any free port). Prints the page's address first. Only regular
files under DIRECTORY are served (no link out of it); nothing is listed.
"""
import collections
import concurrent.futures
import errno
import http.server
import io
import os
import re
import selectors
import socket
import stat
import sys
import time
import urllib.parse

# A name with a content hash in it (upswing.0123456789ab.wasm) never changes what it holds.
HASHED = re.compile(r"\.[0-9a-f]{10,}\.[a-z]+$")
# A percent sign that does not start an escape of two hex digits.
BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")

WORKERS = 8              # requests answered at once; waiting connections hold none
BACKLOG = 128            # connections the kernel holds before they are accepted
MAX_WAITING = 1024       # connections still sending their request; beyond it the oldest is closed
REQUEST_SECONDS = 10     # for the whole request to arrive, from the connection's opening
RESPONSE_SECONDS = 60    # for the whole answer to be taken
SEND_SECONDS = 10        # for each piece of it
MAX_REQUEST_BYTES = 16384


class Writer(io.RawIOBase):
    """The answer's way out: every byte is sent, or the send fails."""

    def __init__(self, sock):
        self.sock = sock

    def writable(self):
        return True

    def write(self, data):
        self.sock.sendall(data)
        return len(data)


class Handler(http.server.SimpleHTTPRequestHandler):
    """Answers one request whose bytes have already arrived (`request_bytes`)."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json",
                      ".svg": "image/svg+xml"}

    def __init__(self, sock, address, root, request_bytes):
        self.root = root
        self.request_bytes = request_bytes
        self.started = time.monotonic()
        super().__init__(sock, address, None, directory=root)

    def setup(self):
        self.connection = self.request
        self.connection.settimeout(SEND_SECONDS)
        self.rfile = io.BytesIO(self.request_bytes)
        self.wfile = Writer(self.connection)

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        # A request line too broken to read has no path.
        if HASHED.search(getattr(self, "path", "").split("?")[0]):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            # The page, its worker and manifest: a rebuilt game must be seen at once.
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def resolve(self, relative):
        """The real path of a regular file under the root, or None."""
        real = os.path.realpath(os.path.join(self.root, relative))
        if not real.startswith(self.root + os.sep):
            return None
        try:
            return real if stat.S_ISREG(os.stat(real).st_mode) else None
        except (OSError, ValueError):
            return None

    def accepted(self):
        """The codings the request takes, by name; q=0 (or a q that is not a number) refuses one."""
        codings = set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = item.partition(";")
            weight = 1.0
            for param in params.split(";"):
                key, _, value = param.strip().partition("=")
                if key.lower() == "q":
                    try:
                        weight = float(value)
                    except ValueError:
                        weight = 0.0
            if weight > 0:
                codings.add(name.strip().lower())
        return codings

    def send_head(self):
        raw = self.path.split("?", 1)[0].split("#", 1)[0]
        if not raw.startswith("/") or BAD_ESCAPE.search(raw):
            self.send_error(400, "Bad path")
            return None
        try:
            path = urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError:
            path = None
        if path is None or any(ord(c) < 32 or ord(c) == 127 for c in path):
            self.send_error(400, "Bad path")
            return None
        parts = path.split("/")[1:]
        if any(p in ("..", ".") for p in parts):
            self.send_error(404, "Not found")
            return None
        relative = "/".join(parts)
        # A directory is served by its index.html, with or without the closing slash.
        if relative == "" or relative.endswith("/"):
            relative += "index.html"
        elif os.path.isdir(os.path.join(self.root, relative)):
            relative += "/index.html"
        file = self.resolve(relative)
        if file is None:
            self.send_error(404, "Not found")
            return None
        codings = self.accepted()
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            # The twin must be a regular file under the root too: it is resolved the same way.
            if name in codings and self.resolve(relative + suffix):
                encoding, file = name, self.resolve(relative + suffix)
                break
        try:
            f = open(file, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(relative))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def copyfile(self, source, outputfile):
        # A client that takes its answer too slowly gives its worker up.
        while chunk := source.read(65536):
            if time.monotonic() - self.started > RESPONSE_SECONDS:
                raise TimeoutError("the answer was not taken in time")
            outputfile.write(chunk)

    def log_message(self, fmt, *args):
        pass  # quiet: the game's own console is what matters


class Server:
    """Waits for each connection's request without a thread, then answers it on a bounded pool."""

    def __init__(self, root, port):
        self.root = os.path.realpath(root)
        self.listener = socket.create_server(("127.0.0.1", port), backlog=BACKLOG)
        self.listener.setblocking(False)
        self.port = self.listener.getsockname()[1]
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ)
        self.waiting = collections.OrderedDict()  # socket -> [deadline, bytes so far, address]
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS)

    def close(self, sock):
        if sock in self.waiting:
            del self.waiting[sock]
            self.selector.unregister(sock)
        try:
            sock.close()
        except OSError:
            pass

    def accept(self):
        while True:
            try:
                sock, address = self.listener.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError as e:  # out of descriptors, say: the client may try again
                print(f"serve.py: cannot accept a connection: {e.strerror}", file=sys.stderr)
                return
            if len(self.waiting) >= MAX_WAITING:
                self.close(next(iter(self.waiting)))
            sock.setblocking(False)
            self.waiting[sock] = [time.monotonic() + REQUEST_SECONDS, b"", address]
            self.selector.register(sock, selectors.EVENT_READ)

    def receive(self, sock):
        entry = self.waiting[sock]
        try:
            data = sock.recv(8192)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self.close(sock)
            return
        entry[1] += data
        if b"\r\n\r\n" not in entry[1] and b"\n\n" not in entry[1]:
            if len(entry[1]) > MAX_REQUEST_BYTES:
                self.refuse(sock, b"431 Request Header Fields Too Large")
            return
        del self.waiting[sock]
        self.selector.unregister(sock)
        sock.setblocking(True)
        self.pool.submit(self.answer, sock, entry[2], entry[1])

    def refuse(self, sock, status):
        try:
            sock.send(b"HTTP/1.0 " + status + b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        except OSError:
            pass
        self.close(sock)

    def answer(self, sock, address, request_bytes):
        try:
            Handler(sock, address, self.root, request_bytes)
        except Exception as e:  # a client gone or too slow: its connection ends, nothing else
            if not isinstance(e, (OSError, TimeoutError)):
                print(f"serve.py: {type(e).__name__}: {e}", file=sys.stderr)
        finally:
            try:
                sock.close()
            except OSError:
                pass

    def serve_forever(self):
        while True:
            for key, _ in self.selector.select(timeout=1.0):
                if key.fileobj is self.listener:
                    self.accept()
                elif key.fileobj in self.waiting:
                    self.receive(key.fileobj)
            # The idle timeout: a connection whose request has not come whole in time is closed.
            now = time.monotonic()
            while self.waiting:
                sock, entry = next(iter(self.waiting.items()))
                if entry[0] > now:
                    break
                self.close(sock)


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or not 0 <= int(sys.argv[2]) < 65536:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.path.isdir(sys.argv[1]):
        print(f"upswing: {sys.argv[1]} is not a directory", file=sys.stderr)
        return 2
    try:
        server = Server(sys.argv[1], int(sys.argv[2]))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print(f"upswing: port {sys.argv[2]} on 127.0.0.1 is in use; "
                  "choose another one with --port N", file=sys.stderr)
        else:
            print(f"upswing: cannot serve on 127.0.0.1:{sys.argv[2]}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

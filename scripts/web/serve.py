#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1 as a static web host would: each file's precompressed
.br or .gz copy when the browser takes it, content-hashed files cached for ever, the rest
revalidated.

Usage: serve.py DIRECTORY PORT (0 for any free port). Prints the page's address first. Only files
under DIRECTORY are served; nothing is listed.
"""
import errno
import functools
import http.server
import os
import re
import sys

# A name with a content hash in it (upswing.0123456789ab.wasm) never changes what it holds.
HASHED = re.compile(r"\.[0-9a-f]{10,}\.[a-z]+$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json",
                      ".svg": "image/svg+xml"}

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        if HASHED.search(self.path.split("?")[0]):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            # The page, its worker and manifest: a rebuilt game must be seen at once.
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path) and os.path.isfile(path + suffix):
                break
        else:
            return super().send_head()
        f = open(path + suffix, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        pass  # quiet: the game's own console is what matters


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or not 0 <= int(sys.argv[2]) < 65536:
        print(__doc__, file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=sys.argv[1])
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print(f"upswing: port {sys.argv[2]} on 127.0.0.1 is in use; "
                  "choose another one with --port N", file=sys.stderr)
        else:
            print(f"upswing: cannot serve on 127.0.0.1:{sys.argv[2]}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

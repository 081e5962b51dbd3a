#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1, gzip-compressed as a web host would send it.

Usage: serve.py DIRECTORY PORT (0 for any free port). Prints the page's address first. Only files
under DIRECTORY are served; nothing is listed.
"""
import functools
import gzip
import io
import http.server
import os
import sys

COMPRESSED = {".html", ".js", ".wasm", ".data"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}
    _cache = {}  # path -> (mtime, gzip bytes)

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        # A rebuilt game must load at once, not from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if (ext not in COMPRESSED or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().send_head()
        mtime = os.path.getmtime(path)
        cached = self._cache.get(path)
        if not cached or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), compresslevel=9))
            self._cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, fmt, *args):
        pass  # quiet: the game's own console is what matters


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or not 0 <= int(sys.argv[2]) < 65536:
        print(__doc__, file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

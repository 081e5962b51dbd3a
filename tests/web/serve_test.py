#!/usr/bin/python3
"""What serves the page, checked as a hostile client would: only regular files under the page's
directory (no link out of it, no way up, a NUL or a broken escape answered 400 or 404 and never a
traceback), Accept-Encoding with its q-values (q=0 refuses a coding) and Vary, a burst of
connections that all get in at once, and many idle or slow clients that hold no thread each, are
closed after a while, and do not keep a normal request from its answer; the C++ server, which
keeps connections alive, also answers requests sent back to back or in pieces on one connection.

Usage: serve_test.py SERVE_PY [UPSWING_SERVER]. SERVE_PY is scripts/web/serve.py; with
UPSWING_SERVER, the C++ server (--web DIR) gets the same cases."""
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import zlib

FAILED = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILED.append(what)
    return ok


def make_site(tmp):
    site = os.path.join(tmp, "site")
    os.makedirs(os.path.join(site, "sub"))
    files = {
        "index.html": b"<p>page</p>", "index.html.gz": b"GZ-PAGE",
        "game.wasm": b"WASM", "game.wasm.br": b"BR-WASM", "game.wasm.gz": b"GZ-WASM",
        "sub/a.js": b"js", "x.js": b"plain x",
    }
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(tmp, "secret.txt"), "wb") as f:
        f.write(b"SECRET")
    os.symlink(os.path.join(tmp, "secret.txt"), os.path.join(site, "link.txt"))  # out of the site
    os.symlink(os.path.join(tmp, "secret.txt"), os.path.join(site, "x.js.gz"))  # a twin out of it
    os.symlink(os.path.join(site, "sub", "a.js"), os.path.join(site, "inside.js"))  # stays inside
    os.symlink(tmp, os.path.join(site, "up"))  # a directory out of the site
    os.mkfifo(os.path.join(site, "fifo"))
    return site


def raw(port, request, timeout=10):
    """The whole answer to `request` (bytes) as (status or None, headers dict, body)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(request)
        data = b""
        try:
            while chunk := s.recv(65536):
                data += chunk
        except socket.timeout:
            pass
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    m = re.match(r"HTTP/1\.[01] (\d{3})", lines[0])
    headers = {}
    for line in lines[1:]:
        k, _, v = line.partition(":")
        headers[k.strip().lower()] = v.strip()
    return (int(m.group(1)) if m else None), headers, body


def get(port, path, accept=None):
    extra = f"Accept-Encoding: {accept}\r\n" if accept is not None else ""
    return raw(port, f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n{extra}\r\n".encode("latin-1"))


class Process:
    def __init__(self, args, pattern, log):
        self.log_path = log
        self.log = open(log, "wb")
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log)
        line = self.proc.stdout.readline().decode(errors="replace")
        m = re.search(pattern, line)
        if not m:
            self.proc.kill()
            raise RuntimeError(f"{args[0]} did not start: {line!r}")
        self.port = int(m.group(1))

    def stderr(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def threads(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            return int(re.search(r"^Threads:\s*(\d+)", f.read(), re.M).group(1))

    def stop(self):
        self.proc.kill()
        self.proc.wait(timeout=30)


def paths_and_codings(name, srv):
    cases = [  # path, status (an int, or a set of them), body that must come (None: any)
        ("/", 200, b"<p>page</p>"),
        ("/sub/a.js", 200, b"js"),
        ("/inside.js", 200, b"js"),
        ("/link.txt", 404, None),
        ("/up/secret.txt", 404, None),
        ("/fifo", 404, None),
        ("/../secret.txt", 404, None),
        ("/sub/../../secret.txt", 404, None),
        ("/%2e%2e/secret.txt", {400, 404}, None),
        ("/sub/%2E%2E/%2e%2e/secret.txt", {400, 404}, None),
        ("/%00", {400, 404}, None),
        ("/index.html%00.gz", {400, 404}, None),
        ("/%zz", {400, 404}, None),
        ("/%", {400, 404}, None),
        ("/%ff%fe", {400, 404}, None),
        ("/sub/", 404, None),  # no index there, and no listing
        ("/missing", 404, None),
    ]
    for path, want, body in cases:
        st, h, out = get(srv.port, path)
        ok = (st == want if isinstance(want, int) else st in want) and b"SECRET" not in out
        check(ok and (body is None or out == body), f"{name}: GET {path} -> {st}, {out[:24]!r}")
    codings = [  # path, Accept-Encoding, body, Content-Encoding
        ("/game.wasm", "gzip, deflate, br", b"BR-WASM", "br"),
        ("/game.wasm", "gzip", b"GZ-WASM", "gzip"),
        ("/game.wasm", "GZIP", b"GZ-WASM", "gzip"),
        ("/game.wasm", "br;q=0, gzip;q=0.5", b"GZ-WASM", "gzip"),
        ("/game.wasm", "br; q=0, gzip; q=0", b"WASM", None),
        ("/game.wasm", "gzip;q=0", b"WASM", None),
        ("/game.wasm", "gzip;q=0.000", b"WASM", None),
        ("/game.wasm", "identity", b"WASM", None),
        ("/game.wasm", "", b"WASM", None),
        ("/", "br, gzip", b"GZ-PAGE", "gzip"),  # no .br beside it
    ]
    for path, accept, body, coding in codings:
        st, h, out = get(srv.port, path, accept)
        check(st == 200 and out == body and h.get("content-encoding") == coding and
              h.get("vary") == "Accept-Encoding",
              f"{name}: {path} with Accept-Encoding {accept!r} -> {st} {out[:10]!r} "
              f"{h.get('content-encoding')} Vary: {h.get('vary')}")
    # Script and text without a twin may be compressed on the way out, but only with a coding the
    # request takes; a twin that links out of the site is never what is sent.
    for path, accept, body, allowed in [
        ("/sub/a.js", "gzip;q=0", b"js", set()),
        ("/sub/a.js", "br;q=0, gzip;q=0", b"js", set()),
        ("/sub/a.js", "br;q=0", b"js", {"gzip"}),
        ("/sub/a.js", "gzip", b"js", {"gzip"}),
        ("/x.js", "gzip", b"plain x", {"gzip"}),
    ]:
        st, h, out = get(srv.port, path, accept)
        coding = h.get("content-encoding")
        text = out
        if coding == "gzip":
            try:
                text = zlib.decompress(out, 16 + zlib.MAX_WBITS)
            except zlib.error:
                pass  # not gzip at all (the twin that links out, say): compared as it came
        check(st == 200 and (coding is None or coding in allowed) and text == body,
              f"{name}: {path} with Accept-Encoding {accept!r} -> {st} {coding} {text[:10]!r}")
    st, h, _ = get(srv.port, "/game.wasm")
    check(h.get("content-type") == "application/wasm", f"{name}: the wasm's type is {h.get('content-type')}")
    # Request lines no browser would send: an answer or a closed connection, never a traceback.
    for line in [b"GET\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n", b"\x00\x01\x02\r\n\r\n", b"GET " + b"/a" * 40000 + b" HTTP/1.1\r\n\r\n"]:
        try:
            raw(srv.port, line, timeout=15)
        except OSError:
            pass
    check(srv.proc.poll() is None and "Traceback" not in srv.stderr(),
          f"{name}: still serving, and no traceback on stderr: {srv.stderr()[-300:]!r}")


def burst(name, srv, count=100):
    """`count` connections at once: each is in at once (a short backlog made some wait a second
    for the SYN to be sent again), and each is answered."""
    times, answers = [], []

    def one():
        start = time.monotonic()
        try:
            s = socket.create_connection(("127.0.0.1", srv.port), timeout=10)
        except OSError:
            times.append(99)
            return
        times.append(time.monotonic() - start)
        barrier.wait()
        try:
            s.sendall(b"GET / HTTP/1.0\r\n\r\n")
            data = b""
            while chunk := s.recv(65536):
                data += chunk
            answers.append(data.startswith(b"HTTP/1.0 200") or data.startswith(b"HTTP/1.1 200"))
        except OSError:
            answers.append(False)
        finally:
            s.close()

    barrier = threading.Barrier(count, timeout=30)
    threads = [threading.Thread(target=one) for _ in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    # A dropped SYN is sent again after a second; a couple may be a loaded machine's scheduling.
    slow = sum(1 for t in times if t >= 0.9)
    check(slow <= 2, f"{name}: {count} connections at once, {slow} waited 0.9 s or more to get in")
    check(sum(answers) == count, f"{name}: {sum(answers)} of {count} answered")


def idle_clients(name, srv, idle=1000, slow=200, closes_within=20):
    """Clients that open a connection and send nothing, or half a request and then nothing: the
    server holds no thread for each, still answers a normal request at once, and closes them."""
    socks = []
    for i in range(idle + slow):
        s = socket.create_connection(("127.0.0.1", srv.port), timeout=10)
        if i >= idle:
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")  # and never the blank line
        socks.append(s)
    time.sleep(1)
    threads = srv.threads()
    check(threads <= 40, f"{name}: {idle} idle and {slow} slow clients, {threads} threads")
    start = time.monotonic()
    st, _, body = get(srv.port, "/")
    took = time.monotonic() - start
    check(st == 200 and body == b"<p>page</p>" and took < 3,
          f"{name}: a normal request meanwhile is answered {st} in {took:.2f} s")
    # The idle timeout: each is closed by the server (a read sees the end) in time.
    deadline = time.monotonic() + closes_within
    closed = 0
    for s in socks:
        s.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            while s.recv(4096):
                pass
            closed += 1
        except OSError:
            pass
        s.close()
    check(closed == len(socks), f"{name}: {closed} of {len(socks)} idle or slow clients closed within {closes_within} s")
    st, _, _ = get(srv.port, "/")
    check(st == 200, f"{name}: serving after them")


def answers(sock, count):
    """Up to `count` answers read off one connection, as (status, body), by their Content-Length."""
    data, out = b"", []
    while len(out) < count:
        head, sep, rest = data.partition(b"\r\n\r\n")
        if sep:
            length = int(re.search(rb"(?im)^content-length:\s*(\d+)", head).group(1))
            if len(rest) >= length:
                out.append((int(head[9:12]), rest[:length]))
                data = rest[length:]
                continue
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    return out


def kept_alive(name, srv, closes_within=15):
    """One connection, several requests: two sent in one write are both answered, in order; one
    that comes in pieces with pauses between is answered once whole; then the idle connection is
    closed by the server."""
    with socket.create_connection(("127.0.0.1", srv.port), timeout=closes_within) as s:
        try:
            s.sendall(b"GET /sub/a.js HTTP/1.1\r\nHost: x\r\n\r\nGET /x.js HTTP/1.1\r\nHost: x\r\n\r\n")
            got = answers(s, 2)
            check(got == [(200, b"js"), (200, b"plain x")], f"{name}: two requests in one write -> {got}")
            for piece in [b"GET /game.wasm HT", b"TP/1.1\r\nHost: x\r\n", b"\r\n"]:
                time.sleep(0.3)
                s.sendall(piece)
            got = answers(s, 1)
            check(got == [(200, b"WASM")], f"{name}: a request in three pieces on the same connection -> {got}")
            start = time.monotonic()
            closed = s.recv(4096) == b""
            check(closed, f"{name}: the kept-alive connection, idle, closed after {time.monotonic() - start:.1f} s")
        except OSError as e:
            check(False, f"{name}: one connection, several requests: {e!r}")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    serve_py = os.path.abspath(sys.argv[1])
    server = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None
    with tempfile.TemporaryDirectory(prefix="upswing-serve-") as tmp:
        site = make_site(tmp)
        srv = Process([serve_py, site, "0"], r"http://127\.0\.0\.1:(\d+)/", os.path.join(tmp, "serve.log"))
        try:
            paths_and_codings("serve.py", srv)
            burst("serve.py", srv)
            idle_clients("serve.py", srv)
        finally:
            srv.stop()
        if server:
            srv = Process([server, "--host", "127.0.0.1", "--port", "0", "--data-dir", os.path.join(tmp, "data"),
                           "--web", site], r"listening on http://127\.0\.0\.1:(\d+)/",
                          os.path.join(tmp, "server.log"))
            try:
                paths_and_codings("upswing-server", srv)
                kept_alive("upswing-server", srv)
                burst("upswing-server", srv)
                idle_clients("upswing-server", srv)
            finally:
                srv.stop()
    print(f"{len(FAILED)} failed" if FAILED else "all passed")
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main())

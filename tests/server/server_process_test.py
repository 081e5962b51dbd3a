#!/usr/bin/python3
"""upswing-server as a process on loopback: the API's answers to good and bad requests, the
transport's caps, the rate limits, the page's files, a busy port.

Usage: server_process_test.py SERVER GAME [--postgres]   (with --postgres the store is a PostgreSQL
server this test starts from Debian's packages as an unprivileged user in a temporary directory;
GAME records the replays that are sent)
"""
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serverlib import Checks, Server, make_replays, new_player, request, submit  # noqa: E402
from pgtemp import PgTemp  # noqa: E402


def raw(port, data, timeout=10):
    """Sends bytes as they are and returns what comes back before the server closes or stops."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(data)
        out = b""
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                out += chunk
                if b"\r\n\r\n" in out and len(out) > 12:
                    break
        except (socket.timeout, ConnectionResetError):
            pass
        return out


def api_answers(t, srv):
    st, h, body = srv.request("POST", "/api/v1/players", {"name": "  Ann\x07 "})
    doc = json.loads(body)
    t.check(st == 201 and doc["name"] == "Ann", f"a player is made with the sign-in rules' name: {st} {body}")
    t.check(h.get("cache-control") == "no-store", "the token's answer is not cached")
    player, token = doc["player"], doc["token"]
    t.check(token.startswith(f"{player}.") and len(token.split(".")[1]) == 64, f"the token's form: {token}")

    for body, want in [({"name": ""}, 422), ({"name": "\x01\x02"}, 422), ({"name": 5}, 400), ({}, 400),
                       ([], 400), ("not json", 400), ("{" * 40 + "}" * 40, 400), ("x" * 2000, 413)]:
        st, _, out = srv.request("POST", "/api/v1/players", body)
        t.check(st == want and b"error" in out, f"players {str(body)[:30]!r}: {st}, want {want}: {out[:80]}")

    for method, path, want in [("GET", "/api/v1/players", 405), ("DELETE", "/api/v1/leaderboard", 405),
                               ("GET", "/api/v1/nothing", 404), ("GET", "/api/v2/leaderboard", 404),
                               ("GET", "/api/v1/runs/abc/replay", 404), ("GET", "/api/v1/runs/999/replay", 404),
                               ("GET", "/api/v1/leaderboard?limit=0", 400),
                               ("GET", "/api/v1/leaderboard?limit=-3", 400),
                               ("GET", "/api/v1/leaderboard?limit=1e3", 400),
                               ("GET", "/api/v1/leaderboard?around=me", 400),
                               ("GET", "/api/v1/leaderboard?board=weekly", 400),
                               ("GET", "/api/v1/leaderboard?board=daily-2027-02-30", 400),
                               ("GET", "/api/v1/leaderboard?board=daily-2027-01-02", 200),
                               ("GET", "/api/v1/leaderboard?limit=99999999999999999999999", 400),
                               ("GET", "/api/v1/leaderboard?limit=100000", 200),
                               ("GET", "/", 404)]:
        st, h, out = srv.request(method, path)
        t.check(st == want, f"{method} {path}: {st}, want {want}: {out[:80]}")
        t.check(h.get("content-type", "").startswith("application/json"), f"{method} {path} answers JSON")

    st, _, out = srv.request("GET", "/api/v1/daily")
    daily = json.loads(out)
    t.check(st == 200 and daily["board"] == "daily-" + daily["date"] and 0 <= daily["seed"] < 2**32,
            f"the daily seed: {out}")
    st2, _, out2 = srv.request("GET", "/api/v1/daily")
    t.check(out2 == out, "the same seed all day")

    for headers in [{}, {"Authorization": "Bearer"}, {"Authorization": f"Basic {token}"},
                    {"Authorization": f"Bearer {token[:-1]}0" if token[-1] != "0" else f"Bearer {token[:-1]}1"},
                    {"Authorization": f"Bearer {player + 1}.{token.split('.')[1]}"}]:
        st, h, out = srv.request("POST", "/api/v1/runs", "{}", headers)
        t.check(st == 401 and h.get("www-authenticate") == "Bearer", f"runs with {headers}: {st} {out[:60]}")
    return token


def transport_caps(t, srv, token):
    many = "".join(f"X-H{i}: v\r\n" for i in range(100))
    out = raw(srv.port, f"GET /api/v1/status HTTP/1.1\r\nHost: x\r\n{many}\r\n".encode())
    t.check(out.startswith(b"HTTP/1.1 431"), f"100 headers: {out[:40]}")
    out = raw(srv.port, b"GET /api/v1/status HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 20000 + b"\r\n\r\n")
    t.check(not out.startswith(b"HTTP/1.1 200"), f"a 20 kB header line is not served: {out[:40]}")
    big = b"{" + b" " * (2 << 20) + b"}"
    st, _, out = srv.request("POST", "/api/v1/runs", big, {"Authorization": f"Bearer {token}"})
    t.check(st == 413 and b"too large" in out, f"a 2 MiB replay: {st} {out[:80]}")
    # A body sent as a form (what `curl -d` does) is refused in JSON, whatever its size, and the
    # connection goes on with the next request.
    auth = {"Authorization": f"Bearer {token}"}
    for path, body, ctype in [("/api/v1/runs", "{" + " " * 20000 + "}", "application/x-www-form-urlencoded"),
                              ("/api/v1/players", '{"name": "Form"}', "application/x-www-form-urlencoded"),
                              ("/api/v1/players", '{"name": "Form"}', "Application/X-WWW-Form-URLencoded; charset=utf-8"),
                              ("/api/v1/runs", "--b\r\nContent-Disposition: form-data; name=\"r\"\r\n\r\n{}\r\n--b--\r\n",
                               "multipart/form-data; boundary=b")]:
        st, h, out = srv.request("POST", path, body, {**auth, "Content-Type": ctype})
        t.check(st == 415 and h.get("content-type", "").startswith("application/json") and b"JSON" in out,
                f"a form to {path} ({ctype}): {st} {out[:80]}")
    conn = http.client.HTTPConnection("127.0.0.1", srv.port, timeout=10)
    try:
        conn.request("POST", "/api/v1/runs", b"a=" + b"x" * 20000,
                     {"Content-Type": "application/x-www-form-urlencoded"})
        first = conn.getresponse()
        first.read()
        conn.request("GET", "/api/v1/status")  # on the same connection
        second = conn.getresponse()
        second.read()
    finally:
        conn.close()
    t.check(first.status == 415 and second.status == 200,
            f"a form's body is read to its end: {first.status} then {second.status} on one connection")
    deep = "[" * 100000 + "]" * 100000
    st, _, out = srv.request("POST", "/api/v1/runs", deep, {"Authorization": f"Bearer {token}"})
    t.check(st == 422 and b"deep" in out, f"a replay nested 100000 deep: {st} {out[:80]}")
    out = raw(srv.port, b"NONSENSE\r\n\r\n")
    t.check(not out.startswith(b"HTTP/1.1 200"), f"a request line that is not one: {out[:40]}")
    out = raw(srv.port, b"POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n{}")
    t.check(out.startswith(b"HTTP/1.1 413"), f"a claimed length past the cap: {out[:40]}")
    st, _, _ = srv.request("GET", "/api/v1/status")
    t.check(st == 200, "still serving after all that")


def runs(t, srv, game, tmp):
    """A run counts only with the score the server reaches playing it again."""
    (seed, replay), = make_replays(game, tmp, [1], 30000)
    doc = json.loads(replay)
    ann, bob = new_player(srv, "Runner"), new_player(srv, "Other")
    st, out = submit(srv, ann["token"], replay)
    t.check(st == 200 and out["verified"] and out["score"] == doc["stages"] and out["rank"] == 1,
            f"a recorded run is verified at its {doc['stages']} stages: {st} {out}")
    run = out["run"]
    st, _, body = srv.request("GET", f"/api/v1/runs/{run}/replay")
    t.check(st == 200 and body == replay, "the kept replay is the one sent")

    def edited(**changes):
        d = dict(doc)
        d.update(changes)
        return json.dumps(d)
    for name, body, want in [
            ("claims one stage more", edited(stages=doc["stages"] + 1), "claims"),
            ("claims one stage less", edited(stages=doc["stages"] - 1), "claims"),
            ("another build", edited(build="0123456789abcdef"), "build"),
            ("another version of the format", edited(version=99), "invalid replay"),
            ("cut short", replay[: len(replay) // 2], "invalid replay"),
            ("not JSON", b"hello", "invalid replay"),
            ("empty", b"", "invalid replay"),
            ("a number", b"50", "invalid replay")]:
        st, out = submit(srv, bob["token"], body)
        t.check(st == 422 and out and not out["verified"] and want in out["error"], f"{name}: {st} {out}")
    st, out = submit(srv, ann["token"], replay)
    t.check(st == 200 and out["duplicate"] and out["run"] == run, f"the same replay again is kept once: {out}")
    st, out = submit(srv, ann["token"], replay, board="daily")
    t.check(st == 422 and "daily" in out["error"], f"a run on another seed is not a daily run: {st} {out}")
    st, out = submit(srv, ann["token"], replay, board="weekly")
    t.check(st == 400, f"an unknown board: {st}")
    st, _, body = srv.request("GET", f"/api/v1/leaderboard?limit=5&around={bob['player']}")
    board = json.loads(body)
    t.check(board["entries"][0]["player"] == ann["player"] and board["around"] is None,
            f"only verified runs are on the board: {body[:300]}")
    st, _, body = srv.request("GET", f"/api/v1/players/{bob['player']}")
    t.check(json.loads(body)["runs"] == 0, "nothing refused was kept")


def rate_limits(t, binary, tmp, store_args):
    srv = Server(binary, [*store_args, "--address-rate", "5", "--signup-rate", "3"], os.path.join(tmp, "rate.log"))
    try:
        codes = [srv.request("GET", "/api/v1/leaderboard")[0] for _ in range(30)]
        t.check(codes[:10] == [200] * 10 and 429 in codes, f"address rate 5/s, burst 10: {codes}")
        st, h, out = srv.request("GET", "/api/v1/leaderboard")
        t.check(st != 429 or int(h.get("retry-after", "0")) >= 1, f"a 429 says when to come back: {h}")
    finally:
        srv.stop()
    srv = Server(binary, [*store_args, "--signup-rate", "3"], os.path.join(tmp, "signup.log"))
    try:
        codes = [srv.request("POST", "/api/v1/players", {"name": f"N{i}"})[0] for i in range(5)]
        t.check(codes == [201, 201, 201, 429, 429], f"3 new players a minute from one address: {codes}")
    finally:
        srv.stop()


def page_files(t, binary, tmp, store_args):
    site = os.path.join(tmp, "site")
    os.makedirs(site)
    for name, data in [("index.html", b"<p>page</p>"), ("index.html.br", b"BR"), ("index.html.gz", b"GZ"),
                       ("upswing.wasm", b"\0asm")]:
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(tmp, "outside.txt"), "w") as f:
        f.write("outside")
    os.symlink(os.path.join(tmp, "outside.txt"), os.path.join(site, "out.txt"))
    srv = Server(binary, [*store_args, "--web", site], os.path.join(tmp, "web.log"))
    try:
        for accept, body, enc in [("br, gzip", b"BR", "br"), ("gzip", b"GZ", "gzip"), ("", b"<p>page</p>", None)]:
            st, h, out = srv.request("GET", "/", headers={"Accept-Encoding": accept} if accept else {})
            t.check(st == 200 and out == body and h.get("content-encoding") == enc and
                    h.get("vary") == "Accept-Encoding", f"/ with Accept-Encoding {accept!r}: {st} {out[:20]} {h}")
        st, h, out = srv.request("GET", "/upswing.wasm", headers={"Accept-Encoding": "identity"})
        t.check(st == 200 and h.get("content-type") == "application/wasm", f"wasm type: {h}")
        st, _, _ = srv.request("GET", "/out.txt")
        t.check(st == 404, "a link out of the page's directory is not followed")
        out = raw(srv.port, b"GET /../outside.txt HTTP/1.1\r\nHost: x\r\n\r\n")
        t.check(b"outside" not in out, f"no way up: {out[:40]}")
        out = raw(srv.port, b"GET /%2e%2e/outside.txt HTTP/1.1\r\nHost: x\r\n\r\n")
        t.check(b"outside" not in out, f"no way up, encoded: {out[:40]}")
        st, _, _ = srv.request("GET", "/api/v1/status")
        t.check(st == 200, "the API on the same port")
        # A second server on the busy port: one line on stderr, a non-zero exit.
        done = subprocess.run([binary, *store_args, "--port", str(srv.port)], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30, text=True)
        lines = done.stderr.strip().splitlines()
        t.check(done.returncode != 0 and len(lines) == 1 and "in use" in lines[0],
                f"a busy port: {done.returncode} {done.stderr!r}")
    finally:
        srv.stop()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, game = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    postgres = "--postgres" in sys.argv[3:]
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="upswing-server-") as tmp:
        pg = PgTemp(os.path.join(tmp, "pg")) if postgres else None
        try:
            store_args = ["--database", pg.start()] if pg else ["--data-dir", os.path.join(tmp, "data")]
            srv = Server(binary, store_args, os.path.join(tmp, "server.log"))
            try:
                token = api_answers(t, srv)
                transport_caps(t, srv, token)
                runs(t, srv, game, tmp)
                t.check(srv.proc.poll() is None, "the server is still running")
            finally:
                t.check(srv.stop() == 0, "SIGTERM stops the server cleanly")
            rate_limits(t, binary, tmp, store_args)
            page_files(t, binary, tmp, store_args)
        finally:
            if pg:
                pg.stop()
        if t.failed:
            print(open(os.path.join(tmp, "server.log")).read()[-2000:])
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

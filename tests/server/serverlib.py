"""What the server's process tests share: starting upswing-server on a free loopback port, plain
HTTP requests to it, and a deadline for everything, so no test can hang."""
import hashlib
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LISTENING = re.compile(r"listening on http://127\.0\.0\.1:(\d+)/")


class Server:
    """One upswing-server process. Output goes to `log`; `port` is read from its first line."""

    def __init__(self, binary, args, log_path, env=None):
        self.log_path = log_path
        self.log = open(log_path, "ab")
        self.proc = subprocess.Popen([binary, "--host", "127.0.0.1", "--port", "0", *args],
                                     stdout=subprocess.PIPE, stderr=self.log, env=env)
        line = self.proc.stdout.readline().decode(errors="replace")
        m = LISTENING.search(line)
        if not m:
            self.proc.wait(timeout=10)
            raise RuntimeError(f"the server did not start ({self.proc.returncode}): {line!r}\n{self.tail()}")
        self.port = int(m.group(1))

    def tail(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read()[-3000:].decode(errors="replace")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=30)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.kill()
        return self.proc.returncode

    def request(self, method, path, body=None, headers=None, timeout=60):
        return request(self.port, method, path, body, headers, timeout)


def request(port, method, path, body=None, headers=None, timeout=60):
    """(status, headers as a lower-case dict, body bytes)."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        conn.request(method, path, body=body, headers=headers or {})
        r = conn.getresponse()
        data = r.read()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, data
    finally:
        conn.close()


def new_player(server, name="Player"):
    status, _, body = server.request("POST", "/api/v1/players", {"name": name})
    assert status == 201, (status, body)
    return json.loads(body)


def submit(server, token, replay, board=None):
    path = "/api/v1/runs" + (f"?board={board}" if board else "")
    status, _, body = server.request("POST", path, replay, {"Authorization": f"Bearer {token}",
                                                             "Content-Type": "application/json"})
    return status, json.loads(body) if body else None


class Checks:
    """Counts failed checks and says each one; the test's exit status is whether any failed."""

    def __init__(self):
        self.failed = 0
        self.passed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL: {what}", flush=True)
        return ok

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 1 if self.failed else 0


def make_replays(game, directory, seeds, max_frames):
    """Replays of the autoplayer's runs, one per seed: the game's own recorder writes each (the
    session's last finished run). Returns [(seed, bytes)]. Each is recorded once per game binary:
    later calls (other tests of the same build) read it from a cache in the temporary directory."""
    info = os.stat(game)
    key = hashlib.sha256(f"{os.path.realpath(game)}:{info.st_mtime_ns}:{info.st_size}:{max_frames}".encode()).hexdigest()
    cache = os.path.join(tempfile.gettempdir(), "upswing-replay-cache")
    os.makedirs(cache, exist_ok=True)
    out = []
    for seed in seeds:
        cached = os.path.join(cache, f"{key[:24]}-{seed}.json")
        if not os.path.exists(cached):
            path = os.path.join(directory, f"run-{seed}.json")
            done = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--max-frames",
                                   str(max_frames), "--record", path, "--data-dir", os.path.join(directory, f"d{seed}")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300,
                                  env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
            if done.returncode != 0 or not os.path.exists(path):
                raise RuntimeError(f"seed {seed}: no replay recorded ({done.returncode}): {done.stderr[-500:]}")
            # Whole or not at all: tests running side by side may record the same one.
            partial = f"{cached}.{os.getpid()}"
            shutil.copyfile(path, partial)
            os.replace(partial, cached)
        with open(cached, "rb") as f:
            out.append((seed, f.read()))
    return out

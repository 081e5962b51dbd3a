#!/usr/bin/python3
"""The game as the server's client, both real processes on loopback: sign in from the main menu
(the token kept in the data directory, readable by its owner only), play a run by script and see it
on the server's board with the score the server reached playing it again; with the server down the
run waits in the data directory and arrives once when the server is back; with the network off
the sign-in fails quietly.

Usage: client_e2e_test.py SERVER GAME
"""
import json
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serverlib import Checks, Server  # noqa: E402

MENU = "until scene_loaded scene=SceneMain mode=single within 10\nwait 0.3\n"
SIGN_IN = MENU + """click LeaderboardButton
wait 0.3
click SignInButton
until social what=authenticate within 10
until social what=leaderboard within 10
wait 0.5
click LeaderboardCloseButton
wait 0.3
quit
"""
# A run that ends at its first stage: let go of the ball where it hangs, no revive on offer.
ONE_RUN = MENU + """ad-fill off
click StartButton
until scene_loaded scene=SceneStage mode=single within 10
wait 0.5
press-on Player
release
until value name=IsGameOver value=true within 10
wait 0.5
until panel_shown name=Result within 15
click BackButton
until scene_loaded scene=SceneMain mode=single within 10
wait 3
quit
"""
# Frames keep a device's pace while a request is out, so a few seconds cover the server's answers.
WAIT_FOR_SEND = MENU + "wait 3\nquit\n"


def play(game, tmp, name, script, data, url, *extra, seed=3):
    path = os.path.join(tmp, f"{name}.script")
    with open(path, "w") as f:
        f.write(script)
    trace = os.path.join(tmp, f"{name}.jsonl")
    done = subprocess.run([game, "--headless", "--seed", str(seed), "--data-dir", data, "--services", url,
                           "--script", path, "--trace", trace, *extra], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, timeout=300,
                          env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    events = []
    if os.path.exists(trace):
        with open(trace) as f:
            events = [json.loads(line) for line in f if line.strip()]
    return done.returncode, events, done.stderr


def social(events, what):
    return [e for e in events if e.get("event") == "social" and e.get("what") == what]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    server, game = (os.path.abspath(a) for a in sys.argv[1:3])
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="upswing-client-") as tmp:
        store = ["--data-dir", os.path.join(tmp, "server")]
        srv = Server(server, store, os.path.join(tmp, "server.log"))
        port = srv.port
        url = f"http://127.0.0.1:{port}"
        data = os.path.join(tmp, "game")
        try:
            rc, ev, err = play(game, tmp, "signin", SIGN_IN, data, url)
            auth = social(ev, "authenticate")
            t.check(rc == 0 and auth and auth[-1]["ok"], f"signed in from the menu: rc {rc}, {auth} {err[-400:]}")
            t.check(social(ev, "leaderboard") and social(ev, "leaderboard")[-1]["ok"], "the board was shown")
            creds = os.path.join(data, "services.json")
            t.check(os.path.exists(creds) and stat.S_IMODE(os.stat(creds).st_mode) == 0o600,
                    "the token is kept, readable by its owner only")
            with open(creds) as f:
                kept = json.load(f)["services"]
            player = kept["player"]
            st, _, body = srv.request("GET", f"/api/v1/players/{player}")
            t.check(st == 200 and json.loads(body)["runs"] == 0, f"the server knows the player: {body}")

            rc, ev, err = play(game, tmp, "run", ONE_RUN, data, url)
            sub = social(ev, "submit")
            t.check(rc == 0 and sub and sub[-1]["ok"], f"the run was sent and kept: rc {rc} {sub} {err[-400:]}")
            stages = [e["value"] for e in ev if e.get("event") == "value" and e.get("name") == "StageCount"]
            st, _, body = srv.request("GET", f"/api/v1/leaderboard?around={player}")
            doc = json.loads(body)
            t.check(doc["around"] and doc["around"]["entry"]["score"] == max(stages) == 1,
                    f"on the board with the verified score {max(stages) if stages else None}: {body}")
            t.check(not os.listdir(os.path.join(data, "outbox")), "nothing waits once the server answered")
        finally:
            srv.stop()

        # The server is down: the run waits in the data directory.
        # Another seed: the same run again would be the same replay, which the server keeps once.
        rc, ev, err = play(game, tmp, "offline", ONE_RUN, data, url, seed=4)
        waiting = os.listdir(os.path.join(data, "outbox"))
        t.check(rc == 0 and len(waiting) == 1, f"one run waits while the server is down: rc {rc} {waiting} {err[-300:]}")
        t.check(all(not e["ok"] for e in social(ev, "submit")), "no answer was taken for a kept run")

        srv = Server(server, [*store, "--port", str(port)], os.path.join(tmp, "server2.log"))
        try:
            rc, ev, err = play(game, tmp, "back", WAIT_FOR_SEND, data, url)
            t.check(rc == 0 and not os.listdir(os.path.join(data, "outbox")) and social(ev, "submit")[-1]["ok"],
                    f"sent when the server is back: rc {rc} {err[-300:]}")
            rc, ev, err = play(game, tmp, "again", MENU + "wait 1\nquit\n", data, url)
            t.check(not social(ev, "submit"), "a sent run is not sent again")
            st, _, body = srv.request("GET", f"/api/v1/players/{player}")
            t.check(json.loads(body)["runs"] == 2, f"each run arrived once: {body}")

            fresh = os.path.join(tmp, "offline-game")
            rc, ev, err = play(game, tmp, "nonet", MENU + "click LeaderboardButton\nwait 1\nquit\n", fresh, url,
                               "--network", "off")
            auth = social(ev, "authenticate")
            t.check(rc == 0 and auth and not auth[-1]["ok"] and not os.path.exists(os.path.join(fresh, "services.json")),
                    f"no network: the sign-in fails quietly: {auth}")
        finally:
            srv.stop()
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The game as the server's client, both real processes on loopback: sign in from the main menu
(the token kept in the data directory, readable by its owner only), play a run by script and see it
on the server's board with the score the server reached playing it again, and the day's run from
the menu's DAILY button on the day's board; with the server down the
run waits in the data directory and arrives once when the server is back; with the network off
the sign-in fails quietly.

Usage: client_e2e_test.py SERVER GAME
"""
import fcntl
import json
import os
import sqlite3
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gameclient import LET_GO, MENU, SIGN_IN, START_RUN, play, social  # noqa: E402
from serverlib import Checks, Server  # noqa: E402

# The first sign-in asks for a name: none typed, the dialog waits; one typed, it is the player's.
TYPED_SIGN_IN = MENU + """click LeaderboardButton
wait 0.3
erase 40
click SignInButton
wait 0.5
type   Ann Example
click SignInButton
until social what=authenticate within 10
until social what=leaderboard within 10
wait 0.5
click LeaderboardCloseButton
wait 0.3
quit
"""
# A run that ends at its first stage: let go of the ball where it hangs, no revive on offer.
ONE_RUN = MENU + START_RUN + LET_GO + """until value name=IsGameOver value=true within 10
wait 0.5
until panel_shown name=Result within 15
click BackButton
until scene_loaded scene=SceneMain mode=single within 10
wait 3
quit
"""
# The board opens as the menu shows; its rows (and the WATCH button) once the server has answered.
WATCH = MENU + """wait 1
click LeaderboardWatchButton
until social what=watch within 10
wait 0.5
quit
"""
# Frames keep a device's pace while a request is out, so a few seconds cover the server's answers.
# The same, started from the menu's DAILY button: the run is on the day's seed, for its own board.
DAILY_RUN = ONE_RUN.replace("click StartButton", "click DailyButton")
WAIT_FOR_SEND = MENU + "wait 3\nquit\n"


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
            rc, ev, err = play(game, tmp, "signin", TYPED_SIGN_IN, data, url)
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
            t.check(len(auth) == 1 and json.loads(body)["name"] == "Ann Example" and kept["name"] == "Ann Example",
                    f"the name typed at the first sign-in, trimmed, and no sign-in without one: {auth} {body}")
            with open(os.path.join(data, "settings.json")) as f:
                t.check(json.load(f)["values"]["playername"]["value"] == "Ann Example", "the name is kept")

            # A headless game given the name as a setting signs in without typing.
            preset = os.path.join(tmp, "preset")
            os.makedirs(preset)
            with open(os.path.join(preset, "settings.json"), "w") as f:
                json.dump({"version": 1, "values": {"playername": {"type": "string", "value": "Preset"}}}, f)
            rc, ev, err = play(game, tmp, "preset", MENU + SIGN_IN + "quit\n", preset, url)
            with open(os.path.join(preset, "services.json")) as f:
                other = json.load(f)["services"]
            t.check(rc == 0 and social(ev, "authenticate")[-1]["ok"] and other["name"] == "Preset",
                    f"the name from the settings: {other.get('name')} {err[-300:]}")

            rc, ev, err = play(game, tmp, "run", ONE_RUN, data, url)
            sub = social(ev, "submit")
            t.check(rc == 0 and sub and sub[-1]["ok"], f"the run was sent and kept: rc {rc} {sub} {err[-400:]}")
            stages = [e["value"] for e in ev if e.get("event") == "value" and e.get("name") == "StageCount"]
            st, _, body = srv.request("GET", f"/api/v1/leaderboard?around={player}")
            doc = json.loads(body)
            t.check(doc["around"] and doc["around"]["entry"]["score"] == max(stages) == 1,
                    f"on the board with the verified score {max(stages) if stages else None}: {body}")
            t.check(not os.listdir(os.path.join(data, "outbox")), "nothing waits once the server answered")

            rc, ev, err = play(game, tmp, "daily", DAILY_RUN, data, url)
            sub = social(ev, "submit")
            t.check(rc == 0 and sub and sub[-1]["ok"], f"the daily run was sent and kept: rc {rc} {sub} {err[-400:]}")
            st, _, body = srv.request("GET", f"/api/v1/leaderboard?board=daily&around={player}")
            doc = json.loads(body)
            t.check(st == 200 and doc["around"] and doc["around"]["entry"]["score"] == 1,
                    f"on the day's board (so on the day's seed, which the server checks): {body}")
            st, _, body = srv.request("GET", f"/api/v1/runs/{doc['around']['entry']['run']}/replay")
            st2, _, daily = srv.request("GET", "/api/v1/daily")
            t.check(str(json.loads(body)["seed"]) == str(json.loads(daily)["seed"]), "the run's seed is the day's")

            # The day's board (opened at the menu with --board daily) plays its best run.
            best = doc["entries"][0]["run"]
            rc, ev, err = play(game, tmp, "watch", WATCH, data, url, "--board", "daily")
            watch = social(ev, "watch")
            t.check(rc == 0 and social(ev, "leaderboard") and watch and watch[-1]["ok"] and watch[-1]["run"] == best,
                    f"WATCH on the day's board plays its best run: rc {rc} {watch} {err[-300:]}")
            st, _, kept_replay = srv.request("GET", f"/api/v1/runs/{best}/replay")
            watched = os.path.join(data, "watched-run.json")
            with open(watched, "rb") as f:
                t.check(f.read() == kept_replay, "the run watched is the server's, byte for byte")
            done = subprocess.run([game, "--replay", watched, "--headless"], capture_output=True, text=True,
                                  timeout=120, env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
            t.check(done.returncode == 0, f"the replay player plays it to its end: {done.returncode} {done.stderr[-200:]}")
            # A best run from another build (a server that has been upgraded since) is not played.
            db = sqlite3.connect(os.path.join(tmp, "server", "upswing.db"))
            other_build = json.loads(kept_replay)
            other_build["build"] = "0000000000000000"
            db.execute("UPDATE runs SET replay = ? WHERE id = ?", (json.dumps(other_build).encode(), best))
            db.commit()
            db.close()
            rc, ev, err = play(game, tmp, "watch-other", WATCH, data, url, "--board", "daily")
            watch = social(ev, "watch")
            t.check(rc == 0 and watch and not watch[-1]["ok"], f"a run of another build is not watched: {watch}")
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
            # While another game holds the data directory, this one sends none of what waits there.
            with open(os.path.join(data, "data.lock"), "a+") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                rc, ev, err = play(game, tmp, "second", WAIT_FOR_SEND, data, url)
            t.check(rc == 0 and not social(ev, "submit") and len(os.listdir(os.path.join(data, "outbox"))) == 1,
                    f"a second game on the data sends nothing that waits in it: rc {rc} {social(ev, 'submit')}")
            rc, ev, err = play(game, tmp, "back", WAIT_FOR_SEND, data, url)
            t.check(rc == 0 and not os.listdir(os.path.join(data, "outbox")) and social(ev, "submit")[-1]["ok"],
                    f"sent when the server is back: rc {rc} {err[-300:]}")
            rc, ev, err = play(game, tmp, "again", MENU + "wait 1\nquit\n", data, url)
            t.check(not social(ev, "submit"), "a sent run is not sent again")
            st, _, body = srv.request("GET", f"/api/v1/players/{player}")
            t.check(json.loads(body)["runs"] == 3, f"each run arrived once (two, and the daily one): {body}")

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

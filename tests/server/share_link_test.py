#!/usr/bin/python3
"""A shared result links to its run once the server has verified it: the game and the server as
real processes on loopback. The first run's share carries <server>/?run=ID, the ID the board lists
for it, and the server hands that run's replay out; a second run the server turns away (its rate
limit allows one run) shares the score alone, not the first run's link; with the server down the
share is the score alone too.

Usage: share_link_test.py SERVER GAME
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gameclient import LET_GO, MENU, SIGN_IN, START_RUN, of, play  # noqa: E402
from serverlib import Checks, Server  # noqa: E402

# A run that ends at its first stage (let go of the ball where it hangs; a second chance, if one is
# offered, runs out), then SHARE once the server has answered for it. The run goes to the server as
# its result comes up, so the answer may come before the result is fully shown, or after.
RUN_AND_SHARE = LET_GO + """until social what=submit within 20
wait 0.5
click ShareButton
"""
TWO_RUNS = MENU + START_RUN + RUN_AND_SHARE + \
    "click RestartButton\nuntil scene_loaded scene=SceneStage mode=single within 10\nwait 0.5\n" + \
    RUN_AND_SHARE + "click BackButton\nuntil scene_loaded scene=SceneMain mode=single within 10\nquit\n"
# No server: no answer comes, so the share is asked for once the result is up.
OFFLINE = MENU + START_RUN + LET_GO + """until panel_shown name=Result within 15
wait 0.5
click ShareButton
quit
"""


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    server, game = (os.path.abspath(a) for a in sys.argv[1:3])
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="upswing-share-") as tmp:
        srv = Server(server, ["--data-dir", os.path.join(tmp, "server"), "--run-rate", "1"],
                     os.path.join(tmp, "server.log"))
        url = f"http://127.0.0.1:{srv.port}"
        data = os.path.join(tmp, "game")
        try:
            rc, ev, err = play(game, tmp, "signin", MENU + SIGN_IN + "wait 0.5\nquit\n", data, url, seed=3)
            t.check(rc == 0 and of(ev, "social", what="authenticate", ok=True), f"signed in: rc {rc} {err[-400:]}")
            with open(os.path.join(data, "services.json")) as f:
                player = json.load(f)["services"]["player"]

            rc, ev, err = play(game, tmp, "runs", TWO_RUNS, data, url, seed=5)
            submits = of(ev, "social", what="submit")
            shares = [e["text"] for e in of(ev, "share")]
            t.check(rc == 0 and len(shares) == 2 and [s["status"] for s in submits[:2]] == [200, 429],
                    f"two runs shared, the first kept and the second turned away: rc {rc} {submits} {shares} {err[-400:]}")
            st, _, body = srv.request("GET", f"/api/v1/leaderboard?around={player}")
            run = json.loads(body)["around"]["entry"]["run"] if st == 200 else None
            first = shares[0] if shares else ""
            t.check(first.endswith(f" Watch the run: {url}/?run={run}") and first.startswith("I swung up to stage 1"),
                    f"the first share links to the run the board lists ({run}): {first!r}")
            st, _, body = srv.request("GET", f"/api/v1/runs/{run}/replay")
            t.check(st == 200 and json.loads(body).get("stages") == 1, f"the server plays that run out: {st} {body[:200]!r}")
            second = shares[1] if len(shares) > 1 else None
            t.check(second is not None and "Watch the run" not in second and "?run=" not in second,
                    f"a run the server did not keep shares the score alone: {second!r}")
        finally:
            srv.stop()

        rc, ev, err = play(game, tmp, "offline", OFFLINE, data, url, seed=6)
        shares = [e["text"] for e in of(ev, "share")]
        t.check(rc == 0 and len(shares) == 1 and "?run=" not in shares[0] and shares[0].endswith("Your turn."),
                f"no server, the score alone: rc {rc} {shares} {err[-300:]}")
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

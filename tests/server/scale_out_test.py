#!/usr/bin/python3
"""Two upswing-server processes on one PostgreSQL database (as behind a load balancer): runs
sent to either are on both boards, each replay can be read from both, ranks agree, and both hand
out the same daily seed. PostgreSQL is started by the test from Debian's packages.

Usage: scale_out_test.py SERVER GAME
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serverlib import Checks, Server, make_replays, new_player, submit  # noqa: E402
from pgtemp import PgTemp  # noqa: E402

UNLIMITED = ["--address-rate", "0", "--signup-rate", "0", "--run-rate", "0"]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    server, game = (os.path.abspath(a) for a in sys.argv[1:3])
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="upswing-scale-") as tmp:
        replays = make_replays(game, tmp, [5, 6, 7], 30000)
        pg = PgTemp(os.path.join(tmp, "pg"))
        url = pg.start()
        try:
            a = Server(server, ["--database", url, *UNLIMITED], os.path.join(tmp, "a.log"))
            b = Server(server, ["--database", url, *UNLIMITED], os.path.join(tmp, "b.log"))
            try:
                both = [a, b]
                players = [new_player(both[i % 2], f"S{i}") for i in range(6)]
                runs = []
                for i, p in enumerate(players):
                    for j, (seed, replay) in enumerate(replays):
                        srv = both[(i + j) % 2]
                        st, doc = submit(srv, p["token"], replay)
                        t.check(st == 200 and doc["verified"], f"run {i}/{seed} on server {(i + j) % 2}: {st} {doc}")
                        if st == 200:
                            runs.append((doc["run"], replay))
                boards = []
                for srv in both:
                    st, _, body = srv.request("GET", "/api/v1/leaderboard?limit=100")
                    boards.append(json.loads(body))
                t.check(boards[0] == boards[1], "both servers show the same board")
                t.check(len(boards[0]["entries"]) == len(players), f"every player on it: {len(boards[0]['entries'])}")
                for run, replay in runs:
                    for k, srv in enumerate(both):
                        st, _, body = srv.request("GET", f"/api/v1/runs/{run}/replay")
                        t.check(st == 200 and body == replay, f"run {run} read from server {k}")
                for p in players:
                    answers = [json.loads(srv.request("GET", f"/api/v1/leaderboard?around={p['player']}")[2])["around"]
                               for srv in both]
                    t.check(answers[0] is not None and answers[0] == answers[1], f"player {p['player']}'s rank agrees")
                dailies = [srv.request("GET", "/api/v1/daily")[2] for srv in both]
                t.check(dailies[0] == dailies[1], "one daily seed")
                # A token made through one server works on the other (nothing is kept in a process).
                st, doc = submit(b, players[0]["token"], replays[0][1])
                t.check(st == 200 and doc["duplicate"], f"a replay sent again through the other server is kept once: {doc}")
            finally:
                a.stop()
                b.stop()
        finally:
            pg.stop()
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

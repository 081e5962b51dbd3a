#!/usr/bin/python3
"""Nothing accepted is lost: runs are submitted from several threads while the server is killed
with SIGKILL at a random moment; after a restart on the same data every run that was answered
200 is there, its replay byte for byte, and its player's entry is at least its score. Loopback
only, bounded in rounds and time.

Usage: kill_harness.py SERVER GAME [--postgres] [--rounds N] [--seed N]
"""
import argparse
import json
import os
import random
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serverlib import Checks, Server, make_replays, new_player, submit  # noqa: E402
from pgtemp import PgTemp  # noqa: E402

UNLIMITED = ["--address-rate", "0", "--signup-rate", "0", "--run-rate", "0"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("server")
    ap.add_argument("game")
    ap.add_argument("--postgres", action="store_true")
    ap.add_argument("--sqlite", action="store_true", help="the default store")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--threads", type=int, default=6)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="upswing-kill-") as tmp:
        replays = make_replays(os.path.abspath(args.game), tmp, [1, 2, 3, 4], 30000)
        pg = PgTemp(os.path.join(tmp, "pg")) if args.postgres else None
        store = ["--database", pg.start()] if pg else ["--data-dir", os.path.join(tmp, "data")]
        accepted = []  # (run id, player, score, replay)
        lock = threading.Lock()
        players = []
        started = time.monotonic()
        try:
            for rnd in range(args.rounds):
                srv = Server(args.server, [*store, *UNLIMITED], os.path.join(tmp, "server.log"))
                # Fresh players each round, so every (player, replay) pair is a new run.
                mine = [new_player(srv, f"K{rnd}-{i}") for i in range(args.threads)]
                players += mine
                stop = threading.Event()

                def worker(player):
                    for seed, replay in replays * 50:
                        if stop.is_set():
                            return
                        try:
                            st, doc = submit(srv, player["token"], replay)
                        except Exception:  # the server is gone: this run was not answered
                            return
                        if st == 200:
                            with lock:
                                accepted.append((doc["run"], player["player"], doc["score"], replay))
                        elif st not in (503,):
                            with lock:
                                t.check(False, f"round {rnd}: a valid run answered {st}: {doc}")
                        # a duplicate is answered 200 too; the loop sends each replay once per pass

                threads = [threading.Thread(target=worker, args=(p,)) for p in mine]
                before = len(accepted)
                for th in threads:
                    th.start()
                time.sleep(rng.uniform(0.3, 2.0))
                srv.kill()
                stop.set()
                for th in threads:
                    th.join(timeout=60)
                print(f"round {rnd}: {len(accepted) - before} runs answered 200 before the kill", flush=True)

            srv = Server(args.server, [*store, *UNLIMITED], os.path.join(tmp, "server.log"))
            try:
                runs = {}
                for run, player, score, replay in accepted:
                    runs.setdefault(run, (player, score, replay))
                missing = 0
                for run, (player, score, replay) in runs.items():
                    st, _, body = srv.request("GET", f"/api/v1/runs/{run}/replay")
                    if st != 200 or body != replay:
                        missing += 1
                t.check(missing == 0, f"{missing} of {len(runs)} answered runs lost or changed")
                best = {}
                for player, score, _ in runs.values():
                    best[player] = max(best.get(player, 0), score)
                for player, score in best.items():
                    st, _, body = srv.request("GET", f"/api/v1/leaderboard?limit=1&around={player}")
                    doc = json.loads(body)
                    t.check(st == 200 and doc["around"] and doc["around"]["entry"]["score"] >= score,
                            f"player {player}'s entry holds their best answered score {score}: {body[:200]}")
                t.check(len(runs) > 0, "some runs were answered before the kills")
                print(f"{len(runs)} runs answered 200 over {args.rounds} kills, all kept "
                      f"({time.monotonic() - started:.1f} s)" if not missing else "", flush=True)
            finally:
                srv.stop()
        finally:
            if pg:
                pg.stop()
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

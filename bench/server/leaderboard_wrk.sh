#!/usr/bin/env bash
# GET /api/v1/leaderboard under a bounded load from Debian's wrk, on loopback only: a board of
# PLAYERS players (SQLite, filled directly), the top 10 alone and with the rank and neighbours of a
# player in the middle of the board, beside
# GET /api/v1/status (no database) as the floor, alternating, RUNS times SECONDS each. Prints
# throughput and p99 latency, min / median, with the load average.
# Usage: bench/server/leaderboard_wrk.sh BUILD_DIR [SECONDS] [RUNS] [PLAYERS]
set -euo pipefail
build=${1:?usage: leaderboard_wrk.sh BUILD_DIR [SECONDS] [RUNS] [PLAYERS]}
seconds=${2:-5} runs=${3:-3} players=${4:-100000}
command -v wrk >/dev/null || { echo "wrk is missing (scripts/deps.sh installs it)" >&2; exit 1; }
dir=$(mktemp -d)
server_pid=
cleanup() { [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
"$build/upswing-server" --port 0 --data-dir "$dir" --address-rate 0 >"$dir/out" 2>"$dir/err" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$dir/out" 2>/dev/null && break; sleep 0.1; done
port=$(grep -oE '127\.0\.0\.1:[0-9]+' "$dir/out" | cut -d: -f2)
[[ -n $port ]] || { echo "the server did not start: $(cat "$dir/err")" >&2; exit 1; }
# A filled board, written straight into the server's tables (a read benchmark needs no verifying).
sqlite3 "$dir/upswing.db" >/dev/null <<SQL
PRAGMA busy_timeout=10000;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
INSERT INTO players(id, name, token_hash, created_at) SELECT i, 'P' || i, zeroblob(32), 0 FROM n;
INSERT INTO runs(id, player_id, board, score, replay, replay_hash, created_at)
  SELECT id, id, 'all', abs(random()) % 500, '{}', randomblob(32), 0 FROM players;
INSERT INTO best(board, player_id, score, run_id) SELECT 'all', player_id, score, id FROM runs;
COMMIT;
SQL
around=$((players / 2))
top="http://127.0.0.1:$port/api/v1/leaderboard?limit=10"
board="http://127.0.0.1:$port/api/v1/leaderboard?limit=10&around=$around"
floor="http://127.0.0.1:$port/api/v1/status"
curl -sf "$board" >/dev/null || { echo "the board does not answer" >&2; exit 1; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $players players; wrk -t2 -c16 -d${seconds}s, $runs runs each"
: >"$dir/results"
for r in $(seq "$runs"); do
  for kind in top board floor; do
    case $kind in top) url=$top ;; board) url=$board ;; floor) url=$floor ;; esac
    wrk -t2 -c16 -d"${seconds}s" --latency "$url" >"$dir/wrk" 2>&1
    rps=$(awk '/Requests\/sec/ {print $2}' "$dir/wrk")
    p99=$(awk '$1 == "99%" {print $2}' "$dir/wrk")
    errors=$(grep -cE 'Non-2xx|Socket errors' "$dir/wrk" || true)
    echo "$kind $rps $p99 $errors" >>"$dir/results"
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$dir/results" <<'PY'
import re, statistics, sys
def ms(text):
    v, unit = re.match(r"([\d.]+)(us|ms|s)", text).groups()
    return float(v) * {"us": 0.001, "ms": 1, "s": 1000}[unit]
rows = {}
for line in open(sys.argv[1]):
    kind, rps, p99, errors = line.split()
    rows.setdefault(kind, []).append((float(rps), ms(p99), int(errors)))
for kind, label in [("top", "GET /api/v1/leaderboard?limit=10"),
                    ("board", "GET /api/v1/leaderboard?limit=10&around=P (P ranked in the middle)"),
                    ("floor", "GET /api/v1/status (floor)")]:
    rps = [r[0] for r in rows[kind]]
    p99 = [r[1] for r in rows[kind]]
    bad = sum(r[2] for r in rows[kind])
    print(f"{label}: {min(rps):.0f} / {statistics.median(rps):.0f} requests/s (min / median), "
          f"p99 {min(p99):.2f} / {statistics.median(p99):.2f} ms{'' if not bad else f', {bad} runs with errors'}")
f = [r[0] for r in rows["floor"]]
for kind in ("top", "board"):
    b = [r[0] for r in rows[kind]]
    print(f"{kind} / floor throughput: min {min(b) / min(f):.3f}, median {statistics.median(b) / statistics.median(f):.3f}")
PY

"""The game as the server's client, as the process tests drive it: the script steps they share
(the menu, signing in, starting a run and letting go), one headless game played by script with its
trace read back, and the events picked out of it."""
import json
import os
import subprocess

# The main menu is up.
MENU = "until scene_loaded scene=SceneMain mode=single within 10\nwait 0.3\n"
# From the menu: the board's SIGN IN, with no name to type (one is in the settings, or was kept),
# until the server has answered.
SIGN_IN = """click LeaderboardButton
wait 0.3
click SignInButton
until social what=authenticate within 10
"""
# From the menu: a run begun, with no ad filling its result.
START_RUN = """ad-fill off
click StartButton
until scene_loaded scene=SceneStage mode=single within 10
wait 0.5
"""
# The ball let go where it hangs: the run ends at its first stage, and goes to the server.
LET_GO = "press-on Player\nrelease\n"


def play(game, tmp, name, script, data, url, *extra, seed=3):
    """Runs `script` in a headless game on the data directory `data` with the server at `url`:
    (exit status, the trace's events, stderr)."""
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


def of(events, event, **match):
    """The trace's `event` events whose fields have the values in `match`."""
    return [e for e in events if e.get("event") == event and all(e.get(k) == v for k, v in match.items())]


def social(events, what):
    return of(events, "social", what=what)

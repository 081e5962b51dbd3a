"""Runs one of the repository's source checks on a small tree of files written for a test."""
import os
import subprocess
import sys
import tempfile


def run_check(check, files):
    """Writes `files` ({relative path: text}) into a fresh folder, runs the script `check` on it
    and returns its exit code and what it said on stderr."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return done.returncode, done.stderr

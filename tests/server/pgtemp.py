#!/usr/bin/python3
"""A throwaway PostgreSQL server for the tests: Debian's postgresql binaries, a cluster in a
temporary directory, run as an unprivileged user (PostgreSQL refuses root; as root the server runs
as nobody), listening on 127.0.0.1 only.

  pgtemp.py start DIR   makes DIR/cluster, starts it, prints postgresql://... and returns
  pgtemp.py stop DIR    stops it (no checkpoint: the cluster is thrown away) and removes DIR/cluster
  pgtemp.py createdb DIR NAME   makes database NAME in the running cluster, prints its URL
As a module: PgTemp(dir).start() -> url, .stop().
"""
import glob
import os
import shutil
import socket
import subprocess
import sys
import time


def _bin(name):
    found = sorted(glob.glob(f"/usr/lib/postgresql/*/bin/{name}"))
    if not found:
        raise RuntimeError(f"PostgreSQL's {name} is missing: install Debian's postgresql package")
    return found[-1]


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PgTemp:
    def __init__(self, directory):
        self.dir = os.path.abspath(directory)
        self.cluster = os.path.join(self.dir, "cluster")
        self.port = None

    def _as_owner(self, args):
        if os.geteuid() == 0:
            return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *args]
        return args

    def _run(self, args):
        done = subprocess.run(self._as_owner(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, cwd="/")
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed:\n{done.stdout}")
        return done.stdout

    def start(self):
        os.makedirs(self.cluster, exist_ok=True)
        if os.geteuid() == 0:
            # nobody must reach the cluster through every directory above it.
            shutil.chown(self.cluster, "nobody", "nogroup")
            path = self.cluster
            while path != "/":
                path = os.path.dirname(path)
                mode = os.stat(path).st_mode
                if not mode & 0o001:
                    os.chmod(path, mode | 0o001)
        self._run([_bin("initdb"), "-D", self.cluster, "-A", "trust", "-U", "upswing", "-E", "UTF8",
                   "--no-instructions"])
        self.port = _free_port()
        opts = f"-p {self.port} -k {self.cluster} -c listen_addresses=127.0.0.1"
        self._run([_bin("pg_ctl"), "-D", self.cluster, "-l", os.path.join(self.cluster, "log"), "-w",
                   "-t", "60", "-o", opts, "start"])
        with open(os.path.join(self.dir, "port"), "w") as f:
            f.write(str(self.port))
        return self.url()

    def url(self, database="postgres"):
        return f"postgresql://upswing@127.0.0.1:{self.port}/{database}"

    def create_database(self, name):
        self._run([_bin("createdb"), "-h", "127.0.0.1", "-p", str(self.port), "-U", "upswing", name])
        return self.url(name)

    def load_port(self):
        with open(os.path.join(self.dir, "port")) as f:
            self.port = int(f.read())

    def stop(self):
        if os.path.isdir(self.cluster):
            subprocess.run(self._as_owner([_bin("pg_ctl"), "-D", self.cluster, "-m", "immediate", "-w", "stop"]),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd="/")
            shutil.rmtree(self.cluster, ignore_errors=True)


def main():
    if not ((len(sys.argv) == 3 and sys.argv[1] in ("start", "stop")) or
            (len(sys.argv) == 4 and sys.argv[1] == "createdb")):
        print(__doc__, file=sys.stderr)
        return 2
    pg = PgTemp(sys.argv[2])
    if sys.argv[1] == "createdb":
        pg.load_port()
        try:
            print(pg.create_database(sys.argv[3]), flush=True)
        except RuntimeError as e:
            print(e, file=sys.stderr)
            return 1
        return 0
    if sys.argv[1] == "start":
        try:
            print(pg.start(), flush=True)
        except RuntimeError as e:
            print(e, file=sys.stderr)
            pg.stop()
            return 1
    else:
        pg.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

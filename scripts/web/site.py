#!/usr/bin/python3
"""Lays out the browser build's site: the page, its service worker, manifest and icons, and the
game's files under content-hashed names, each with precompressed .br and .gz copies beside it.

Usage: site.py BUILT_DIR WEB_DIR SITE_DIR [EXTRA_FILE...]
  BUILT_DIR  what emcc wrote: upswing.js, upswing.wasm, upswing.data
  WEB_DIR    the page's sources (web/ in the repository)
  SITE_DIR   the site, self-contained and relocatable (build/web); files of older builds go
  EXTRA_FILE copied into SITE_DIR as they are (licence texts and the like)

A hashed name changes whenever the file does, so such files may be cached for ever; index.html,
sw.js and manifest.webmanifest keep their names and must be revalidated. The site is written so that
a visitor during a deploy never meets a page naming a file that is not there yet: the hashed files
first, the page last.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = ["upswing.js", "upswing.wasm", "upswing.data"]
# Copied under their own names (the manifest names the icons, so they keep theirs).
STATIC_FILES = ["manifest.webmanifest", "services.json", "icons/icon.svg", "icons/icon-192.png", "icons/icon-512.png",
                "icons/icon-maskable-512.png", "icons/apple-touch-icon.png"]
# PNG is compressed already; everything else gets its .br and .gz.
PLAIN = {".png"}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def write(path, data):
    """Writes whole or not at all: a server never sends half a file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress(path, data, changed):
    """path.gz and path.br beside it, made again only when the file changed."""
    if os.path.splitext(path)[1] in PLAIN:
        return []
    gz, br = path + ".gz", path + ".br"
    if changed or not os.path.isfile(gz):
        write(gz, gzip.compress(data, compresslevel=9, mtime=0))
    if changed or not os.path.isfile(br):
        tmp = br + ".tmp"
        subprocess.run(["brotli", "--quality=11", "--force", "--output=" + tmp, path], check=True)
        os.replace(tmp, br)
    return [gz, br]


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    built, web, site = argv[1], argv[2], argv[3]
    extras = argv[4:]
    os.makedirs(site, exist_ok=True)
    kept = set()

    def put(name, data):
        path = os.path.join(site, name)
        changed = write(path, data)
        kept.add(path)
        kept.update(compress(path, data, changed))

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    files, sizes, cached = {}, {}, []
    for name in GAME_FILES:
        data = read(os.path.join(built, name))
        stem, ext = os.path.splitext(name)
        hashed = f"{stem}.{digest(data)}{ext}"
        files[name], sizes[name] = hashed, len(data)
        put(hashed, data)
        cached.append(hashed)
    for name in STATIC_FILES:
        put(name, read(os.path.join(web, name)))
        cached.append(name)
    for path in extras:
        put(os.path.basename(path), read(path))

    page = read(os.path.join(web, "index.html")).decode()
    build = json.dumps({"files": files, "sizes": sizes}, sort_keys=True)
    for key, value in (("{{BUILD}}", build), ("{{SCRIPT}}", files["upswing.js"]), ("{{WASM}}", files["upswing.wasm"]),
                       ("{{DATA}}", files["upswing.data"])):
        if key not in page:
            print(f"site.py: {key} is missing from index.html", file=sys.stderr)
            return 1
        page = page.replace(key, value)
    page = page.encode()
    # The page is cached as "./", the address it is opened by.
    cached.insert(0, "./")
    # The version covers everything cached, so any change makes a new worker that fetches anew.
    version = digest(page + b"".join(read(os.path.join(site, f)) for f in cached[1:]))
    worker = f"const BUILD = {json.dumps({'version': version, 'files': cached})};\n"
    put("sw.js", worker.encode() + read(os.path.join(web, "sw.js")))
    put("index.html", page)

    # What an older build left: files the page no longer names.
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            if path not in kept:
                os.remove(path)
    print(f"site: {site} ({files['upswing.wasm']}, version {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

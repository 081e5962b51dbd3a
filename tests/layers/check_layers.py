#!/usr/bin/env python3
"""Checks that the source folders include each other only downwards.

Usage: check_layers.py SOURCE_DIR

Each folder below may include the folders it lists and, through them, everything they may
include; anything else is a wrong-way include and fails the check with file:line. The game's
folders reach SDL and Box2D only through engine/, and engine/ (with its tests) knows nothing of
the game. A new top-level source folder must be placed here before it may be included.
"""
import os
import re
import sys

# Folder: the folders it stands on directly. Bottom to top.
LAYERS = {
    "engine": [],
    "core": ["engine"],
    "services": ["core"],
    "gameplay": ["core"],
    "scenes": ["gameplay", "services"],
    "ui": ["scenes"],
    "content": ["ui"],
    "autoplay": ["content"],
    "replay": ["content"],
    "app": ["autoplay", "replay"],
    "server": ["replay"],
    # Folders of tests that must stand on the same floor as what they test.
    "tests/engine": ["engine"],
}
# Libraries only the engine (and its own tests) may include.
ENGINE_SIDE = {"engine", "tests/engine"}
ENGINE_ONLY = re.compile(r"^(SDL|box2d/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc", ".inl")


def reachable(layer):
    seen, todo = set(), [layer]
    while todo:
        for below in LAYERS[todo.pop()]:
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def owner(path):
    """The layer a repository-relative path belongs to: the longest matching folder."""
    best = None
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def check(root):
    problems = []
    allowed = {layer: reachable(layer) for layer in LAYERS}
    top_level = {layer.split("/")[0] for layer in LAYERS if "/" not in layer}
    for layer in LAYERS:
        base = os.path.join(root, layer)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if owner(rel) != layer:
                    continue  # a nested layer of its own checks it
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quote, target = m.groups()
                        where = f"{rel}:{number}"
                        if quote == "<" and ENGINE_ONLY.match(target):
                            if layer not in ENGINE_SIDE:
                                problems.append(f"{where}: {layer}/ includes <{target}>; only engine/ may")
                            continue
                        first = target.split("/")[0]
                        if first not in top_level or "/" not in target:
                            continue  # a library's or a generated header
                        to = owner(target)
                        if to != layer and to not in allowed[layer]:
                            problems.append(f"{where}: {layer}/ includes {target} ({to}/ is not below {layer}/)")
    # A top-level folder of sources that no layer names would escape the check.
    for entry in sorted(os.listdir(root)):
        full = os.path.join(root, entry)
        if entry in top_level or entry.startswith(".") or entry in IGNORED or not os.path.isdir(full):
            continue
        if any(n.endswith(SOURCE_SUFFIXES) for _, _, fs in os.walk(full) for n in fs):
            problems.append(f"{entry}/: a folder of sources with no layer; place it in {sys.argv[0]}")
    return problems


# Folders whose sources sit outside the layers: tests and tools on top of everything.
IGNORED = {"tests", "bench", "fuzz", "build", "web", "docs", "packaging", "scripts", "cmake", "play", "test"}


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} wrong-way include(s); each folder may include only:", file=sys.stderr)
        for layer in LAYERS:
            print(f"  {layer}: {', '.join(sorted(reachable(layer))) or 'none of the others'}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

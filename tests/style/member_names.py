#!/usr/bin/env python3
"""Checks the one member style: the game's classes name private fields `_likeThis`, the engine's
and the server's `likeThis_`.

Usage: member_names.py SOURCE_DIR

Reports every identifier in the wrong style with file:line (comments and string literals aside),
so a field, a parameter or a local copied from the other side is caught where it is written.
"""
import os
import re
import sys

GAME = ["core", "gameplay", "ui", "scenes", "content", "autoplay", "replay", "services", "app"]
ENGINE = ["engine", "server"]
TRAILING = re.compile(r"(?<![\w])[a-z][A-Za-z0-9]*_(?![\w])")
LEADING = re.compile(r"(?<![\w])_[a-z][A-Za-z0-9]*(?![\w])")
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"' + r"|'(?:\\.|[^'\\\n])*'")
LINE_COMMENT = re.compile(r"//.*")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def code_lines(text):
    """The text with comments and literals blanked, line numbers kept."""
    text = BLOCK_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    text = STRING.sub('""', text)
    return [LINE_COMMENT.sub("", line) for line in text.split("\n")]


def check(root):
    problems = []
    for folders, wrong, style in ((GAME, TRAILING, "_name"), (ENGINE, LEADING, "name_")):
        for folder in folders:
            for dirpath, _, files in os.walk(os.path.join(root, folder)):
                for name in sorted(files):
                    if not name.endswith((".cpp", ".hpp")):
                        continue
                    path = os.path.join(dirpath, name)
                    rel = os.path.relpath(path, root)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        lines = code_lines(f.read())
                    for number, line in enumerate(lines, 1):
                        for m in wrong.finditer(line):
                            problems.append(f"{rel}:{number}: '{m.group(0)}': {folder}/ names its fields {style}")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

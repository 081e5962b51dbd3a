#!/usr/bin/python3
"""Cuts the two DejaVu fonts down to the glyphs the game can draw, for the browser's package.

The game draws printable ASCII (scores, names, captions; player names are kept to ASCII) plus the
few other characters its sources write, literally or as \\uXXXX escapes. Usage: SOURCE_DIR OUT_DIR.
Fails when a font lacks one of them, so a caption never comes out as empty boxes.
"""
import pathlib
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

FONTS = {
    "DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}
CODE_DIRS = ["engine", "core", "gameplay", "scenes", "ui", "services", "content", "autoplay", "app"]


def characters(source: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for d in CODE_DIRS:
        for f in sorted((source / d).rglob("*.[ch]pp")):
            text = f.read_text(encoding="utf-8")
            chars.update(c for c in text if ord(c) > 0x7E)
            for m in re.finditer(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})", text):
                chars.add(chr(int(m.group(1) or m.group(2), 16)))
    return chars


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = characters(source)
    unicodes = ",".join(f"U+{ord(c):04X}" for c in sorted(chars))
    for name, path in FONTS.items():
        target = out / name
        subprocess.run(["pyftsubset", path, f"--unicodes={unicodes}", f"--output-file={target}",
                        "--layout-features=*", "--name-IDs=*"], check=True)
        cmap = TTFont(target).getBestCmap()
        missing = sorted(c for c in chars if ord(c) not in cmap)
        if missing:
            print(f"error: {name} has no glyph for {' '.join(f'U+{ord(c):04X}' for c in missing)}",
                  file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

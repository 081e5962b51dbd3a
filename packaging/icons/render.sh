#!/usr/bin/env bash
# Renders the icon's PNG sizes from upswing.svg (Debian's librsvg2-bin). Run it after changing
# the SVG and commit the PNGs: the build and the package take them as they are.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" upswing.svg -o "upswing-$size.png"
done

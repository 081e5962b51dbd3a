#!/usr/bin/env bash
# Renders the page's icons from their SVG sources (Debian's librsvg2-bin). The PNGs are kept in the
# repository, so a build needs no SVG renderer; run this after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 192 -h 192 icon.svg -o icon-192.png
rsvg-convert -w 512 -h 512 icon.svg -o icon-512.png
rsvg-convert -w 512 -h 512 icon-maskable.svg -o icon-maskable-512.png
# iOS rounds the corners itself and shows transparency as black: the full-bleed drawing.
rsvg-convert -w 180 -h 180 icon-maskable.svg -o apple-touch-icon.png

#!/usr/bin/env bash
# Makes docs/play.gif, the README's first picture: a few seconds of the autoplayer climbing,
# played headless and captured frame by frame, then put together by ImageMagick.
# Usage: docs/make_animation.sh [path/to/upswing] [SECONDS]   (defaults: build/release/upswing, 6.4)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/upswing}
seconds=${2:-6.4}
fps=15  # one picture every 4 frames of the game's 60
command -v convert >/dev/null || { echo "needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count=$(awk -v s="$seconds" -v f=$fps 'BEGIN { printf "%d", s * f }')
((count > 0)) || { echo "SECONDS must be above 0" >&2; exit 2; }
{
    # From the first stage, once its opening has settled.
    echo "until scene_loaded scene=SceneStage mode=single within 20"
    echo "wait 1"
    for ((i = 0; i < count; ++i)); do
        echo "frames $((60 / fps))"
        printf 'screenshot %s/f%04d.png\n' "$tmp" "$i"
    done
} >"$tmp/play.script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --seed 4 --window 540x960 \
    --data-dir "$tmp/data" --script "$tmp/play.script" >/dev/null
# Drawn at full size and halved, so edges stay smooth; no dithering, which would speckle the flat
# colours (and make every frame differ from the last).
convert -delay 1x$fps -loop 0 "$tmp"/f*.png -resize 270x480 +dither -layers Optimize "$tmp/play.gif"
mv "$tmp/play.gif" "$here/play.gif"
echo "$here/play.gif: $count pictures, $(($(stat -c %s "$here/play.gif") / 1024)) KiB"

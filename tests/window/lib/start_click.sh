#!/usr/bin/env bash
# The home screen in a real window of the given size: the Start button is drawn where the console's
# rect says (its blue, and its caption's light pixels, inside; something else just outside), and a
# real pointer click sent through the X server at its drawn centre opens Office1.
# Usage (under an X server): start_click.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
source "$(dirname "$0")/pointer.sh"
start_game "$@"

ask "rect StartBusiness"
read -r x y w h <<<"$answer"
# Whole pixels are enough for probes well inside the edges.
x=${x%.*} y=${y%.*} w=${w%.*} h=${h%.*}
[ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "the Start button has no size: $x $y $w $h"
midY=$((y + h / 2))

# The button's own blue near its left end, clear of the caption; something else beside it.
ask "pixel $((x + w / 12)) $midY"
read -r -a got <<<"$answer"
want=(38 98 172)
near 40 || fail "the Start button's face is ${got[*]}, expected about ${want[*]}"
face=("${got[@]}")
ask "pixel $((x - w / 12)) $midY"
read -r -a got <<<"$answer"
want=("${face[@]}")
near 40 && fail "beside the Start button is ${got[*]}, as blue as its face: the button is drawn too wide"
# The caption: light pixels somewhere along the button's middle line.
light=0
for i in $(seq 8 52); do
    ask "pixel $((x + w * i / 60)) $midY"
    read -r r g b <<<"$answer"
    [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ] && light=$((light + 1))
done
[ "$light" -gt 0 ] || fail "no light caption pixels across the Start button"

click_at $((x + w / 2)) "$midY"
expect scene Office1
quit_game
echo "start_click $size: drawn at $x $y $w $h, the click opened Office1"

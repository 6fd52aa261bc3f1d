#!/usr/bin/env bash
# The home screen in a real window of the given size: the Start button is drawn where the console's
# rect says (its blue, and its caption's light pixels, inside; the backdrop just outside), and a
# real pointer click sent through the X server at its drawn centre opens Office1.
# Usage (under an X server): start_click.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
game=$1 work=$2 size=$3
height=${size#*x}
rm -rf "$work" && mkdir -p "$work" && cd "$work"
mkfifo in
"$game" --data-dir data --seed 1 --window "$size" --script - <in >out 2>err &
pid=$!
exec 3>in
trap 'kill $pid 2>/dev/null || true' EXIT

fail() {
    echo "start_click $size: $*" >&2
    echo "--- game output" >&2 && cat out >&2
    echo "--- game errors" >&2 && grep -v -e '^ALSA' -e '^AL lib' err >&2 || true
    exit 1
}
answered=0
# Sends a query; its one-line answer lands in $answer.
ask() {
    echo "$1" >&3
    answered=$((answered + 1))
    for _ in $(seq 1 400); do
        if [ "$(wc -l <out)" -ge "$answered" ]; then
            answer=$(sed -n "${answered}p" out)
            return 0
        fi
        kill -0 $pid 2>/dev/null || fail "the game ended while asked: $1"
        sleep 0.05
    done
    fail "no answer to: $1"
}
near() {  # near R G B  R' G' B'  TOLERANCE
    for i in 0 1 2; do
        local a=${got[$i]} b=${want[$i]}
        [ $((a > b ? a - b : b - a)) -le "$1" ] || return 1
    done
}

echo "frames 5" >&3
ask scene
[ "$answer" = HomeScene ] || fail "the game did not open on the home screen"
ask "rect StartBusiness"
read -r x y w h <<<"$answer"
# Whole pixels are enough for a click and for probes well inside the edges.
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

# A real click where it is drawn; X counts rows from the top.
window=$(xdotool search --sync --name '^Deskforge$' | head -n 1)
xdotool mousemove --window "$window" $((x + w / 2)) $((height - midY)) click 1
for _ in $(seq 1 100); do
    ask scene
    scene=$answer
    [ "$scene" = Office1 ] && break
    sleep 0.05
done
[ "$scene" = Office1 ] || fail "the click at the Start button's centre left the game in $scene"
echo quit >&3
wait $pid || fail "the game did not quit cleanly"
trap - EXIT
echo "start_click $size: drawn at $x $y $w $h, the click opened Office1"

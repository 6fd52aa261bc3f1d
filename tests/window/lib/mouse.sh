#!/usr/bin/env bash
# Runs inside a virtual X server: the game reads console lines from a pipe while real pointer
# events reach its window through xdotool, the way a person types and uses the mouse at once.
#   mouse.sh GAME WORK   (prints what the game printed)
set -euo pipefail
game=$1
cd "$2"
rm -f lines
mkfifo lines
"$game" --data-dir data --script - <lines >out.txt 2>err.txt &
exec 3>lines

say() { printf '%s\n' "$@" >&3; }
# Waits until the game has printed n lines (it keeps drawing meanwhile), then prints line n.
answer() {
    for _ in $(seq 300); do
        if [ "$(wc -l <out.txt)" -ge "$1" ]; then
            sed -n "$1p" out.txt
            return 0
        fi
        sleep 0.1
    done
    echo "the game gave no answer $1; it printed: $(cat out.txt) $(cat err.txt)" >&2
    exit 1
}

say "set int Desk_Id:0 1" "set int Chair_Id:0 1" "set int Keyboard_Id:0 1" "set int Computer_Id:0 1" \
    "click StartBusiness" "frames 20" "pos MainCamera"
answer 1 >/dev/null
window=$(xdotool search --sync --name '^Deskforge$' | head -n 1)
# Two notches of the wheel towards the office bring the camera nearer along its view; the console
# then puts it back at the scene's pose.
xdotool mousemove --window "$window" 640 400 click 4 click 4
sleep 0.5
say "pos MainCamera" "zoom 1"
answer 2 >/dev/null
# A drag to the right pans the camera toward +X.
xdotool mousemove --window "$window" 400 500 mousedown 1
for _ in $(seq 16); do
    xdotool mousemove --window "$window" $((400 + 20 * _)) 500
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
say "pos MainCamera" "probe 1.5 0.77 2.05"
answer 3 >/dev/null
read -r x y _ < <(answer 4)
# A click on desk 0's top, wherever the pan left it (the window's rows count from the top),
# opens the hire panel.
xdotool mousemove --window "$window" "$x" $((720 - y)) click 1
sleep 0.5
say "active HirePanel" "quit"
wait
cat out.txt

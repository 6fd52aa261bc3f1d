#!/usr/bin/env bash
# A session played with a real X pointer and keyboard in a window that runs free (no fixed step)
# while it is recorded: start, take a project, furnish a desk, hire, assign the project in the
# details, pan the office with an arrow held and the mouse dragged, open and answer the leave
# dialog. The record lands in WORK/record.txt and the last frame's picture in WORK/recorded.png.
# Usage (under an X server): record_play.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
source "$(dirname "$0")/pointer.sh"
GAME_OPTIONS="--record record.txt --msaa 0" start_game "$@"

start_with_a_project
furnish_desk0

hire_at_desk0
settle
click_node EmployeeDetailPanel/ProjectsContent/#0/AssignProject
expect "get string EmployeeProject:0" 1,
click_node HideEmployeeDetailsPanel
expect "active EmployeeDetailPanel" 0

# Pan: an arrow held for a while, then a drag across the floor.
ask "pos MainCamera"
before=$answer
xdotool keydown --window "$window" Left
sleep 0.6
xdotool keyup --window "$window" Left
xdotool mousemove --window "$window" 700 500 mousedown 1
for x in 660 620 580 540; do
    xdotool mousemove --window "$window" "$x" 520
    sleep 0.05
done
xdotool mouseup 1
settle
ask "pos MainCamera"
[ "$answer" != "$before" ] || fail "the camera did not pan"

# The leave dialog, answered Stay.
click_node BackButton
expect top WarningPanel
click_node HideWarningPanel
expect top -
echo "wait 2" >&3

# The picture and the end of the record are the same frame: both lines arrive at once.
printf 'screenshot recorded.png\nquit\n' >&3
wait $pid || fail "the game did not quit cleanly"
trap - EXIT
echo "record_play $size: recorded a session of $(grep -c '^checkpoint ' record.txt) game seconds"

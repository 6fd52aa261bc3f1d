#!/usr/bin/env bash
# Three dialogs stacked in a real window, clicked with a real X pointer: only the top one answers,
# and a press slid off a control fires nothing. Writes the screenshot of the stack as
# WORK/stack.png for a person to look at.
# Usage (under an X server): dialogs.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
source "$(dirname "$0")/pointer.sh"
start_game "$@"

for line in "set int Desk_Id:0 1" "set int Chair_Id:0 1" "set int Keyboard_Id:0 1" "set int Computer_Id:0 1" \
    "set int Employee_Id:0 1" "set float Motivation:0 0.205" "set string Project_Ids: 1," \
    "set int ProjectPrice:1 300" 'set int "Project:1 timeline" 5' "set string EmployeeProject:0 1," \
    "set int RateCount 2" "set int ProjectNumber 1"; do
    echo "$line" >&3
done
click_node StartBusiness
expect scene Office1

# Pressed on Projects, slid off and released: nothing opens.
ask "rect ShowProjects"
read -r x y w h <<<"$answer"
xdotool mousemove --window "$window" $((${x%.*} + 20)) $((height - ${y%.*} - 20)) mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 640 200
sleep 0.2
xdotool mouseup 1
sleep 0.3
ask top
[ "$answer" = - ] || fail "a press slid off Projects opened $answer"

# Leave? then a resignation and a completion arrive over it.
click_node BackButton
expect top WarningPanel
echo "wait 6" >&3
expect stack "ProjectCompletionPanel | ResignPanel | WarningPanel"
echo "screenshot stack.png" >&3

# The warning's Stay lies under the completion dialog: a click there is the completion's, and it
# has no control there.
click_node HideWarningPanel
sleep 0.3
ask stack
[ "$answer" = "ProjectCompletionPanel | ResignPanel | WarningPanel" ] || fail "a covered dialog answered: $answer"
# The HUD behind the dim takes nothing.
click_node ShowEmployees
sleep 0.3
ask stack
[ "$answer" = "ProjectCompletionPanel | ResignPanel | WarningPanel" ] || fail "the HUD answered under a dialog: $answer"

click_node HideProjectCompletionPanel
expect stack "RatePanel | ResignPanel | WarningPanel"
click_node RatePanelOff
expect stack "ResignPanel | WarningPanel"
click_node ConfirmResign
expect stack WarningPanel
expect "active Employee0" 0
click_node HideWarningPanel
expect top -
quit_game
echo "dialogs $size: only the top dialog answered"

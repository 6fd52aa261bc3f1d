#!/usr/bin/env bash
# A first session played with the mouse alone, every click a real X pointer event where the console
# says the control (or the desk) is drawn: start, take a project, buy a desk and its equipment, hire,
# open the details, give a bonus and go home.
# Usage (under an X server): mouse_play.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
source "$(dirname "$0")/pointer.sh"
start_game "$@"

start_with_a_project
furnish_desk0
expect "get int Revenue" 3300

hire_at_desk0
expect "text EmployeeName" "Ava Stone"
click_node GiveBonus
expect toast "shown Ava Stone Got Bonus!. Motivation Increased"
click_node HideEmployeeDetailsPanel
expect "active EmployeeDetailPanel" 0

click_node BackButton
expect "active WarningPanel" 1
click_node WarningPanelYes
expect scene HomeScene
quit_game
echo "mouse_play $size: started, took a project, furnished and staffed a desk, gave a bonus, went home"

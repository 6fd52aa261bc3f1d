#!/usr/bin/env bash
# The home screen and an office session in a real window played with real keys sent through the
# X server: Tab walks a ring that is drawn round what it is on, Return and space press, Escape
# closes, the arrows pan and + zooms.
# Usage (under an X server): keyboard.sh GAME WORK WIDTHxHEIGHT
set -euo pipefail
source "$(dirname "$0")/pointer.sh"
start_game "$@"
xdotool windowfocus --sync "$window"

# One key, then the focus must be where it is said to go.
key() {
    xdotool key --clearmodifiers "$1"
    [ $# -lt 2 ] || expect focused "$2"
}

key Tab ShowHelp
key shift+Tab ShowNewCompanyPanel
for want in ShowHelp ShowSettings ToggleMusic StartBusiness; do key Tab "$want"; done

# The ring: a bright band a few pixels outside the button's edge, the button's blue inside it.
echo "frames 2" >&3
ask "rect StartBusiness"
read -r x y w h <<<"$answer"
x=${x%.*} y=${y%.*} w=${w%.*} h=${h%.*}
midY=$((y + h / 2))
ask "pixel $((x - 5)) $midY"
read -r -a got <<<"$answer"
want=(255 214 26)
near 60 || fail "left of the focused Start button is ${got[*]}, not the ring's ${want[*]}"
ask "pixel $((x + w / 12)) $midY"
read -r -a got <<<"$answer"
want=(38 98 172)
near 40 || fail "the focused Start button's face is ${got[*]}, expected about ${want[*]}"

key Return
expect scene Office1
# The shop, bought from with the keyboard; the desk then takes the ring and Return on it opens its
# inventory, which Escape closes.
key shift+Tab ShowAddProjectPanel
key shift+Tab ShowInventory
key space
expect top InventorySlidingPanel
expect focused HideInventory
key Tab PurchaseDeskButton
key Return
expect "get int Desk_Id:0" 1
expect focused ShowInventory
for want in ShowEmployees ShowProjects Skip ShowHelp Desk0; do key shift+Tab "$want"; done
key Return
expect top InventorySlidingPanel
key Escape
expect top -
expect focused Desk0

# The arrows pan, + zooms in.
ask "pos MainCamera"
before=$answer
key Right
for _ in $(seq 1 100); do
    ask "pos MainCamera"
    [ "$answer" = "2 4.6 -4.5" ] && break
    sleep 0.05
done
[ "$answer" = "2 4.6 -4.5" ] || fail "after Right the camera is at $answer, from $before"
key plus
expect "pos MainCamera" "2 3.68 -3.1861038"
quit_game
echo "keyboard $size: the home screen and the office played with keys alone"

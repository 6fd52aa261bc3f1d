# Sourced by the window tests that play with a real pointer: the game in a window of the given size
# reading console lines from a pipe, and clicks sent through the X server where the console says a
# control is drawn. Needs an X server (xvfb-run) and xdotool.
#
#   start_game GAME WORK WIDTHxHEIGHT   ask "scene"; echo "$answer"   click_node StartBusiness

start_game() {
    game=$1 work=$2 size=$3
    height=${size#*x}
    rm -rf "$work" && mkdir -p "$work" && cd "$work"
    mkfifo in
    # GAME_OPTIONS: more of the command line (a record, a fixed step).
    "$game" --data-dir data --seed 1 --window "$size" ${GAME_OPTIONS:-} --script - <in >out 2>err &
    pid=$!
    exec 3>in
    trap 'kill $pid 2>/dev/null || true' EXIT
    answered=0
    echo "frames 5" >&3
    ask scene
    [ "$answer" = HomeScene ] || fail "the game did not open on the home screen"
    window=$(xdotool search --sync --name '^Deskforge$' | head -n 1)
}

fail() {
    echo "$(basename "$0") $size: $*" >&2
    echo "--- game output" >&2 && cat out >&2
    echo "--- game errors" >&2 && grep -v -e '^ALSA' -e '^AL lib' err >&2 || true
    exit 1
}

# Sends a query; its one-line answer lands in $answer.
ask() {
    echo "$1" >&3
    answered=$((answered + 1))
    for _ in $(seq 1 400); do
        if [ "$(wc -l <out)" -ge "$answered" ]; then
            answer=$(sed -n "${answered}p" out)
            case $answer in error:*) fail "$answer" ;; esac
            return 0
        fi
        kill -0 $pid 2>/dev/null || fail "the game ended while asked: $1"
        sleep 0.05
    done
    fail "no answer to: $1"
}

# Asks until the query answers what is wanted, for up to five seconds.
expect() {
    local query=$1 want=$2
    for _ in $(seq 1 100); do
        ask "$query"
        [ "$answer" = "$want" ] && return 0
        sleep 0.05
    done
    fail "$query answered $answer, expected $want"
}

# A real click at a point of the window, origin bottom left (X counts rows from the top).
click_at() {
    xdotool mousemove --window "$window" "${1%.*}" $((height - ${2%.*})) click 1
}

# Clicks the centre of a UI node where it is drawn.
click_node() {
    ask "rect $1"
    local x y w h
    read -r x y w h <<<"$answer"
    click_at "$(awk "BEGIN { print int($x + $w / 2) }")" "$(awk "BEGIN { print int($y + $h / 2) }")"
}

# Clicks a point of the office where the main camera shows it. probe answers in the window's
# layout units, 720 to its height.
click_world() {
    ask "probe $1 $2 $3"
    local x y
    read -r x y _ <<<"$answer"
    click_at "$(awk "BEGIN { print int($x * $height / 720) }")" "$(awk "BEGIN { print int($y * $height / 720) }")"
}

# Sliding panels take a second to arrive; a click goes where they rest.
settle() { echo "frames 70" >&3; }
desk0() { click_world 2 0.4 2.2; }

# From the home screen into the office with the first offer taken.
start_with_a_project() {
    click_node StartBusiness
    expect scene Office1
    click_node ShowAddProjectPanel
    expect "active AddProjectPanel" 1
    click_node Offer0/AddProject
    expect "get string Project_Ids:" 1,
    expect "active AddProjectPanel" 0
}

# The first desk bought from the shop, then its chair, keyboard and computer from the desk.
furnish_desk0() {
    click_node ShowInventory
    settle
    click_node PurchaseDeskButton
    expect "active Desk0" 1
    for item in Chair Keyboard Computer; do
        desk0
        expect "active InventorySlidingPanel" 1
        settle
        click_node "Purchase${item}Button"
        expect "get int ${item}_Id:0" 1
    done
}

# Hires at desk 0 and taps it again, which opens the employee's panel.
hire_at_desk0() {
    desk0
    expect "active HirePanel" 1
    click_node HireEmployee
    expect "get int Employee_Id:0" 1
    desk0
    expect "active EmployeeDetailPanel" 1
}

near() {  # the colour in got is within $1 of want in every channel
    for i in 0 1 2; do
        local a=${got[$i]} b=${want[$i]}
        [ $((a > b ? a - b : b - a)) -le "$1" ] || return 1
    done
}

quit_game() {
    echo quit >&3
    wait $pid || fail "the game did not quit cleanly"
    trap - EXIT
}

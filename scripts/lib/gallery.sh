# Sourced by the scripts that take pictures of the game (scripts/gallery, scripts/gallery-layout),
# after lib/build.sh: the game built for it, the store of a furnished office, the panels a player
# opens, a run in a window under a virtual X server, and the page that shows the pictures.

# gallery_game WHO: installs what is missing, builds the game and names it in $game.
gallery_game() {
    "$root/scripts/setup"
    build "$1" dev deskforge
    game="$root/build/dev/deskforge"
}

# furnished_office LEVEL [projects]: console lines that store the office of that level with every
# slot bought, equipped and hired, and money to spare; with "projects", everyone is at work on a
# project that does not end while the pictures are taken.
furnished_office() {
    local level=$1 slots=5 slot key
    [ "$level" -eq 0 ] && slots=2
    echo "set int Level $level"
    echo "set int Revenue 123456"
    [ "${2:-}" = projects ] && echo "set string Project_Ids: 1," && echo 'set int "Project:1 timeline" 1000000'
    for slot in $(seq 0 $((slots - 1))); do
        for key in Desk_Id Chair_Id Keyboard_Id Computer_Id Employee_Id; do
            echo "set int $key:$slot 1"
        done
        echo "set float Motivation:$slot 0.8"
        [ "${2:-}" = projects ] && echo "set string EmployeeProject:$slot 1,"
    done
    return 0
}

# empty_office LEVEL: console lines that store the office of that level with nothing bought.
empty_office() {
    local slot key
    echo "set int Level $1"
    echo "set int Revenue 5000"
    echo 'set string Project_Ids: ""'
    for slot in 0 1 2 3 4; do
        for key in Desk_Id Chair_Id Keyboard_Id Computer_Id Employee_Id; do
            echo "set int $key:$slot 0"
        done
    done
}

# panel_steps: one line per picture of the screens a player opens, from the home screen into a
# furnished office: its name, then the console lines that show it, joined by ";". SHOT marks where
# the picture is taken when it is not after the last line.
panel_steps() {
    cat <<'STEPS'
home|frames 10
home-settings|click ShowSettings;frames 10;SHOT;click HideSettings
home-newcompany|click ShowNewCompanyPanel;frames 10;SHOT;click HideNewCompanyPanel
office|click StartBusiness;frames 30
projects|click ShowProjects;frames 80;SHOT;click HideProjects
employees|click ShowEmployees;frames 80;SHOT;click HideEmployees
shop|click ShowInventory;frames 80;SHOT;click HideInventory
offers|click ShowAddProjectPanel;frames 10;SHOT;click HideAddProjectPanel
details|desk 0;frames 20;SHOT;click HideEmployeeDetailsPanel
settings|click ShowSettings;frames 10;SHOT;click HideSettings
history|click ShowHistory;frames 10;SHOT;click HideHistory
paused|click TogglePause;frames 10;SHOT;click TogglePause
leave|click BackButton;frames 10;SHOT;click HideWarningPanel
STEPS
}

# panel_shots PREFIX: the console lines of panel_steps, each picture written to PREFIX-NAME.png.
panel_shots() {
    local name lines steps
    while IFS='|' read -r name lines; do
        [ -n "$name" ] || continue
        steps=${lines//;/$'\n'}
        if [[ $steps == *SHOT* ]]; then
            echo "${steps//SHOT/screenshot $1-$name.png}"
        else
            echo "$steps"
            echo "screenshot $1-$name.png"
        fi
    done < <(panel_steps)
}

# in_window SHAPE SCRIPT: runs the console lines of SCRIPT in the game's window of that shape, in
# a fresh data folder, every frame 1/60 s of game time; prints the console's answers.
in_window() {
    local data
    data=$(mktemp -d)
    cp "$2" "$data/script.txt"
    (cd "$data" && xvfb-run -a -s "-screen 0 1920x1280x24" "$game" --fixed-step --window "$1" \
        --data-dir data --seed 1 --script script.txt 2>/dev/null | grep -v '^$' || true)
    rm -rf "$data"
}

# headless SCRIPT: the same console lines with no window, in the same 1/60 s frames.
headless() {
    local data
    data=$(mktemp -d)
    cp "$1" "$data/script.txt"
    (cd "$data" && "$game" --headless --data-dir data --seed 1 --script script.txt)
    rm -rf "$data"
}

# page_start FILE TITLE, page_heading FILE TEXT, page_figure FILE CAPTION IMAGE...: the contact
# sheet, with the images of one figure side by side.
page_start() {
    {
        echo "<!doctype html><meta charset=\"utf-8\"><title>$2</title>"
        echo '<style>body{background:#222;color:#ddd;font:14px sans-serif}figure{display:inline-block;margin:6px;vertical-align:top}img{max-height:360px;border:1px solid #555;margin-right:4px}figcaption{margin-top:2px}</style>'
    } >"$1"
}
page_heading() {
    echo "<h2>$2</h2>" >>"$1"
}
page_figure() {
    local file=$1 caption=$2 image
    shift 2
    {
        echo -n "<figure>"
        for image in "$@"; do echo -n "<img src=\"$image\">"; done
        echo "<figcaption>$caption</figcaption></figure>"
    } >>"$file"
}

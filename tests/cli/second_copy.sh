#!/bin/sh
# Two copies of the game on one data folder: the second is refused while the first plays, through
# the first's New Company too, and the folder is free again once the first has ended, even killed.
# Run by second_copy.cmake in a scratch folder, with the game as $1.
set -u
game=$1
fail() { echo "second_copy: $*" >&2; exit 1; }
tell() { echo "$1" >&3; }
# Sends a query to the first copy and waits for its answer, so what was told before it has run.
ask() {
    before=$(wc -l < first.out)
    echo "$1" >&3
    for _ in $(seq 1 200); do
        [ "$(wc -l < first.out)" -gt "$before" ] && return 0
        sleep 0.05
    done
    fail "the first copy did not answer $1"
}
second() {
    printf 'set int Revenue 1\n' | "$game" --headless --data-dir data > second.out 2> second.err
    echo $?
}

mkfifo first.in
"$game" --headless --data-dir data --script - < first.in > first.out 2> first.err &
first=$!
exec 3> first.in
: > first.out
tell "set int Revenue 4321"
ask "get int Revenue 0"
[ "$(second)" = 3 ] || fail "a second copy was not refused with code 3"
grep -qx "deskforge: Deskforge is already running with this save (data)" second.err ||
    fail "the second copy said: $(cat second.err)"
[ ! -s second.out ] || fail "the second copy ran its script: $(cat second.out)"
tell "newgame"
tell "set int Revenue 55"
ask "get int Revenue 0"
[ "$(second)" = 3 ] || fail "a second copy was let in after New Company"
echo quit >&3
exec 3>&-
wait $first || fail "the first copy failed: $(cat first.err)"
[ "$(tail -n 1 first.out)" = 55 ] || fail "the first copy read: $(cat first.out)"
printf 'get int Revenue 0\n' | "$game" --headless --data-dir data > third.out || fail "a later copy was refused"
[ "$(cat third.out)" = 55 ] || fail "the first copy's New Company was not saved: $(cat third.out)"

# A killed copy leaves no lock behind.
mkfifo killed.in
"$game" --headless --data-dir data --script - < killed.in > killed.out 2>&1 &
killed=$!
exec 4> killed.in
echo "get int Revenue 0" >&4
for _ in $(seq 1 200); do [ -s killed.out ] && break; sleep 0.05; done
kill -KILL $killed
wait $killed 2>/dev/null
exec 4>&-
[ "$(second)" = 0 ] || fail "the lock outlived a killed copy: $(cat second.err)"

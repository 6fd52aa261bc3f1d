#!/bin/sh
# The player's "Report a problem" in Settings writes a report beside the save and the notice says
# where; a game killed by SIGSEGV writes one too and still dies of SIGSEGV. Each report plays as a
# script in a fresh folder. Run by problem_reports.cmake in a scratch folder, with the game as $1.
set -u
game=$1
fail() { echo "problem_reports: $*" >&2; exit 1; }
# The one report in data/reports/ whose reason is $1.
report_of() {
    found=$(grep -l -x "# Reason: $1" data/reports/problem-*.txt 2>/dev/null)
    [ "$(echo "$found" | grep -c .)" = 1 ] || fail "not one report for \"$1\": $(ls data/reports 2>&1)"
    echo "$found"
}
replays() {
    rm -rf fresh
    "$game" --headless --data-dir fresh --script "$1" > replay.out 2>&1 || fail "$1 does not replay: $(cat replay.out)"
}

printf 'click StartBusiness\nclick ShowSettings\nclick ReportProblem\ntoast\n' |
    "$game" --headless --data-dir data --script - > button.out 2> button.err || fail "the button's run: $(cat button.err)"
player=$(report_of "the player's report")
[ "$(cat button.out)" = "shown A problem report is in $(pwd)/$player" ] || fail "the notice: $(cat button.out)"
grep -q -x "# Level 0" "$player" || fail "no log in $player"
replays "$player"

# The game waits on its console for a line that never comes, and is killed.
mkfifo crash.in
"$game" --headless --data-dir data --script - < crash.in > crash.out 2> crash.err &
crashing=$!
exec 3> crash.in
printf 'click StartBusiness\nget int Level 7\n' >&3
for _ in $(seq 1 200); do [ -s crash.out ] && break; sleep 0.05; done
[ -s crash.out ] || fail "the game did not answer"
kill -SEGV $crashing
wait $crashing
code=$?
exec 3>&-
[ $code = 139 ] || fail "the killed game exited with $code, not SIGSEGV's 139: $(cat crash.err)"
crash=$(report_of "crash: signal SIGSEGV (invalid memory access)")
grep -q "a problem report is in $(pwd)/$crash" crash.err || fail "the crash did not say where: $(cat crash.err)"
sed -n '/^# The log.s newest lines:$/,$p' "$crash" | grep -q -x "# Level 0" || fail "no log at the end of $crash"
replays "$crash"
exit 0

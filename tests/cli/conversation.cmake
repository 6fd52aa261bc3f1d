# A program talking with the game over standard input and output, one line at a time: each answer
# must arrive before the next line is sent, so a game that held its answers back until its input
# ended would leave the talker waiting. And the console's help answers what --help prints.
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P conversation.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/talk.sh" [=[
set -u
coproc GAME { "$1" --headless --data-dir . --script -; }
# Actions answer nothing; queries and failures answer one line each.
tell() { printf '%s\n' "$1" >&"${GAME[1]}"; }
ask() {
    tell "$1"
    local answer
    if ! IFS= read -r -t 20 answer <&"${GAME[0]}"; then
        echo "no answer to \"$1\" while the game waits for the next line" >&2
        exit 2
    fi
    if [ "$answer" != "$2" ]; then
        echo "\"$1\" answered \"$answer\", not \"$2\"" >&2
        exit 2
    fi
}
ask scene HomeScene
tell "click StartBusiness"
ask scene Office1
ask no-such-command 'error: 4: unknown command "no-such-command" (see --help)'
ask "text Revenue" '6000$'
tell quit
wait "$GAME_PID"
]=])
execute_process(
    COMMAND bash talk.sh "${GAME}"
    WORKING_DIRECTORY "${WORK}"
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 120)
# The game's own exit code: 1, for the one command that failed.
if(NOT code EQUAL 1 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the conversation failed (exit ${code}):\n${err}")
endif()

execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE code)
file(WRITE "${WORK}/help.txt" "help\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir . --script help.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE answered
    RESULT_VARIABLE help_code)
if(NOT code EQUAL 0 OR NOT help_code EQUAL 0 OR NOT answered STREQUAL usage)
    message(FATAL_ERROR "help answered (exit ${help_code}):\n${answered}\nbut --help printed:\n${usage}")
endif()
string(FIND "${usage}" "flushed as soon as its line has run" said)
if(said EQUAL -1)
    message(FATAL_ERROR "--help does not say that answers are flushed line by line:\n${usage}")
endif()

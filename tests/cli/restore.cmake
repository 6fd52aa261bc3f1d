# The day's backup and the restore command: the first start of a day copies the save into
# data/backups/, and "restore" takes the company back to it, refusing what is no save, and the
# game starts over on the restored company. (A script with refused lines exits with 1.)
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P restore.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

function(run script want want_code)
    file(WRITE "${WORK}/script.txt" "${script}")
    execute_process(
        COMMAND "${GAME}" --headless --data-dir data --script script.txt
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE code
        TIMEOUT 60)
    if(NOT code EQUAL want_code OR NOT out STREQUAL "${want}")
        message(FATAL_ERROR "exit ${code}, standard output:\n${out}\nwanted:\n${want}\nstandard error:\n${err}")
    endif()
endfunction()

run("set int Revenue 4321\n" "" 0)
# A new day for the game: its first start copies the company as it stands.
file(REMOVE_RECURSE "${WORK}/data/backups")
run("set int Revenue 1\n" "" 0)
file(GLOB daily RELATIVE "${WORK}" "${WORK}/data/backups/prefs-*.sqlite")
if(NOT daily MATCHES "^data/backups/prefs-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\.sqlite$")
    message(FATAL_ERROR "no daily backup: ${daily}")
endif()
file(WRITE "${WORK}/notes.txt" "not a save\n")
run("restore data/prefs.sqlite\nrestore notes.txt\nrestore data\nget int Revenue\nclick StartBusiness\nscene\nrestore ${daily}\nscene\nget int Revenue\n"
    "error: 1: restore: data/prefs.sqlite is the live save itself
error: 2: restore: notes.txt is not a readable save (file is not a database)
error: 3: restore: data is not a regular file
1
Office1
HomeScene
4321
" 1)
if(NOT EXISTS "${WORK}/data/backups/before-restore-1.sqlite")
    message(FATAL_ERROR "the replaced save was not kept")
endif()
run("get int Revenue\n" "4321\n" 0)

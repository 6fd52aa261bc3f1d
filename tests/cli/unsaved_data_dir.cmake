# A data folder that cannot hold the save file: the game still runs, and says on standard error that
# nothing will be saved.
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P unsaved_data_dir.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/not-a-folder" "a file where the data folder should be\n")
file(WRITE "${WORK}/script.txt" "scene\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir not-a-folder --script script.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
if(NOT code EQUAL 0 OR NOT out STREQUAL "HomeScene\n")
    message(FATAL_ERROR "exit ${code}, standard output:\n${out}\nstandard error:\n${err}")
endif()
if(NOT err MATCHES "^deskforge: nothing will be saved this run: [^\n]*not-a-folder[^\n]*\n$")
    message(FATAL_ERROR "standard error does not say that nothing will be saved:\n${err}")
endif()
file(READ "${WORK}/not-a-folder" kept)
if(NOT kept STREQUAL "a file where the data folder should be\n")
    message(FATAL_ERROR "the file in the data folder's place was changed")
endif()

# "New company" keeps the old save in the data folder under a time-stamped name, whole: the game
# itself reads it back when it is given that file as its save.
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P new_company.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(WRITE "${WORK}/script.txt" "set int Revenue 4321\nset string Project_Ids: 1,\nnewgame\nget int Revenue 0\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir data --script script.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
if(NOT code EQUAL 0 OR NOT out STREQUAL "0\n")
    message(FATAL_ERROR "exit ${code}, standard output:\n${out}\nstandard error:\n${err}")
endif()
file(GLOB kept RELATIVE "${WORK}/data" "${WORK}/data/company-*")
if(NOT kept MATCHES "^company-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]\\.sqlite$")
    message(FATAL_ERROR "the data folder does not hold one time-stamped old save: ${kept}")
endif()
file(MAKE_DIRECTORY "${WORK}/old")
file(COPY_FILE "${WORK}/data/${kept}" "${WORK}/old/prefs.sqlite")
file(WRITE "${WORK}/read.txt" "get int Revenue 0\nget string Project_Ids:\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir old --script read.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
if(NOT code EQUAL 0 OR NOT out STREQUAL "4321\n1,\n")
    message(FATAL_ERROR "the old save does not read back: exit ${code}, standard output:\n${out}\nstandard error:\n${err}")
endif()

# One copy of the game per data folder (second_copy.sh beside this file tells the story).
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P second_copy.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/second_copy.sh" "${GAME}"
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 120)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit ${code}\n${out}${err}")
endif()

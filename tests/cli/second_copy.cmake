# One copy of the game per data folder (second_copy.sh beside this file tells the story).
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P second_copy.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/shell_test.cmake)
run_shell_test(second_copy)

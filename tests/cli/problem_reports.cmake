# Problem reports of the real program (problem_reports.sh beside this file tells the story).
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P problem_reports.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/shell_test.cmake)
run_shell_test(problem_reports)

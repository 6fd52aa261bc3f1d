# Office1 in a window with desk 0's employee typing: the seated employee's head is drawn where the
# game's camera puts the head's node. A headless run of the same script says where the face is
# (the frames are the same 1/60 s steps); the window probes its frame there, and the same office
# with nobody hired at the desk shows something else there.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

set(desk [[
set int Desk_Id:0 1
set int Chair_Id:0 1
set int Keyboard_Id:0 1
set int Computer_Id:0 1
set string Project_Ids: 1,
set int "Project:1 timeline" 100000
]])
set(vacant [[
set int Employee_Id:0 0
]])
set(hire [[
set int Employee_Id:0 1
set float Motivation:0 0.9
set string EmployeeProject:0 1,
]])
# Sat down at once, typing from 3 s.
set(open [[
click StartBusiness
wait 5
]])

file(WRITE "${WORK}/where.txt" "${desk}${hire}${open}employee 0\npos Employee0/Face\nquit\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir where-data --seed 1 --script where.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE where
    RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the headless run ended with ${code}: ${where}")
endif()
string(REGEX REPLACE "\n$" "" where "${where}")
string(REPLACE "\n" ";" where "${where}")
name_lines("${where}" state face)
if(NOT state MATCHES " Typing$")
    message(FATAL_ERROR "employee 0 should be typing: ${state}")
endif()
if(NOT face MATCHES "^-?[0-9.]+ -?[0-9.]+ -?[0-9.]+$")
    message(FATAL_ERROR "not a position: ${face}")
endif()

run_in_window("${desk}${hire}${open}probe ${face}\nscreenshot seated.png\nquit\n" hired)
run_in_window("${desk}${vacant}${open}probe ${face}\nquit\n" empty)
name_lines("${hired}" head)
name_lines("${empty}" nobody)
# Employee 0 wears skin (204, 153, 112) and blonde hair (217, 178, 107); lit, both look alike.
expect_colour("${head}" "employee 0's face or hair" 208 168 100 40)
expect_differs("${head}" "${nobody}" "the head against the empty chair" 40)
if(NOT EXISTS "${WORK}/seated.png")
    message(FATAL_ERROR "no screenshot seated.png")
endif()

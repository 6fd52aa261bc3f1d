# A paused office where nothing moves draws no new frames, and the last one stays readable; a
# button lit under the pointer draws the UI again over the office's last picture, without drawing
# the office; the first press after it, and the game running on, draw again.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

run_in_window([[
set int Desk_Id:0 1
set int Chair_Id:0 1
set int Keyboard_Id:0 1
set int Computer_Id:0 1
set int Employee_Id:0 1
set float Motivation:0 0.9
set int GuideDone 1
click StartBusiness
frames 60
click TogglePause
frames 30
render
frames 120
render
probe 2 0 0.3
pointer move 1050 489
frames 30
render
probe 2 0 0.3
click TogglePause
frames 60
render
quit
]] lines)

list(FILTER lines INCLUDE REGEX "^(frames|[0-9])")
name_lines("${lines}" settling paused floor hovered hoveredFloor running)
foreach(report paused hovered running)
    if(NOT ${report} MATCHES "^frames ([0-9]+) ")
        message(FATAL_ERROR "not a render report: ${${report}}")
    endif()
    set(${report}Frames ${CMAKE_MATCH_1})
endforeach()
if(NOT pausedFrames EQUAL 0)
    message(FATAL_ERROR "a paused office drew ${pausedFrames} frames in 120: ${paused}")
endif()
if(hoveredFrames LESS 1 OR NOT hovered MATCHES " draws 0 ")
    message(FATAL_ERROR "the lit button did not draw over the office's last picture alone: ${hovered}")
endif()
if(runningFrames LESS 50)
    message(FATAL_ERROR "the running office drew only ${runningFrames} frames in 60: ${running}")
endif()
expect_colour("${floor}" "the floor of the last frame" 136 146 161 30)
expect_colour("${hoveredFloor}" "the floor under the lit button's frame" 136 146 161 30)

# Real pointer events in the window while console lines arrive on standard input: a drag pans the
# camera, a click on a desk opens its panel, and the console answers while the game keeps running.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/mouse.sh "${GAME}" "${WORK}")
name_lines("${lines}" before after deskPixel hirePanel)
if(NOT before STREQUAL "1.5 4.6 -4.5")
    message(FATAL_ERROR "the camera did not start where the scene puts it: ${before}")
endif()
# 320 pixels of a 1280-pixel window are 5 m of pan, beyond the bound at 3.65.
if(NOT after STREQUAL "3.65 4.6 -4.5")
    message(FATAL_ERROR "the drag did not pan the camera to its bound: ${after}")
endif()
if(NOT hirePanel STREQUAL "1")
    message(FATAL_ERROR "the click on desk 0 did not open the hire panel")
endif()

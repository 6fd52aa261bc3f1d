# Real pointer events in the window while console lines arrive on standard input: a drag pans the
# camera, the wheel zooms it, a click on a desk opens its panel, and the console answers while the
# game keeps running.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/mouse.sh "${GAME}" "${WORK}")
name_lines("${lines}" before wheeled after deskPixel hirePanel)
if(NOT before STREQUAL "1.5 4.6 -4.5")
    message(FATAL_ERROR "the camera did not start where the scene puts it: ${before}")
endif()
# Two notches make the zoom 1.21: the camera comes 8.02 * (1 - 1 / 1.21) = 1.39 m along its view.
if(NOT wheeled STREQUAL "1.5 3.8016527 -3.3598418")
    message(FATAL_ERROR "two notches of the wheel did not bring the camera nearer: ${wheeled}")
endif()
# 320 pixels of a 1280-pixel window are 5 m of pan, beyond the bound at 3.65.
if(NOT after STREQUAL "3.65 4.6 -4.5")
    message(FATAL_ERROR "the drag did not pan the camera to its bound: ${after}")
endif()
if(NOT hirePanel STREQUAL "1")
    message(FATAL_ERROR "the click on desk 0 did not open the hire panel")
endif()

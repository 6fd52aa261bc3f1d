# A first session played with the mouse alone, through real X pointer events.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)
run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/mouse_play.sh "${GAME}" "${WORK}/play" 1280x720)

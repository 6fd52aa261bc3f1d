# Stacked dialogs in a real window, clicked with xdotool: only the top one answers.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)
run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/dialogs.sh "${GAME}" "${WORK}/1280x720" 1280x720)

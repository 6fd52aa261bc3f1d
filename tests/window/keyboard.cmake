# The home screen and an office session in a real window with real keys from xdotool: the focus
# ring is drawn, Return, space and Escape act on it, the arrows and + move the camera.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)
run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/keyboard.sh "${GAME}" "${WORK}/1280x720" 1280x720)

# The home screen's Start button, drawn and clicked with a real X pointer at three window sizes.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)
foreach(size 1280x720 1920x1080 960x540)
    run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/start_click.sh "${GAME}" "${WORK}/${size}" ${size})
endforeach()

# With no display to open a window on, the game says so in one line and exits 2.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "${GAME}" --data-dir data
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE code
    TIMEOUT 60)
if(NOT code EQUAL 2)
    message(FATAL_ERROR "exit ${code}, expected 2\n--- output\n${output}--- errors\n${errors}")
endif()
if(NOT errors MATCHES "^deskforge: cannot open the window: [^\n]+ \\(--headless runs without one\\)\n$")
    message(FATAL_ERROR "not one clear line on standard error:\n${errors}")
endif()

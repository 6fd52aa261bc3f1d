# A first session played with the mouse alone, through real X pointer events.
cmake_minimum_required(VERSION 3.25)
foreach(var GAME WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "window tests need -D${var}=...")
    endif()
endforeach()
execute_process(
    COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" bash ${CMAKE_CURRENT_LIST_DIR}/lib/mouse_play.sh "${GAME}"
            "${WORK}" 1280x720
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE code
    TIMEOUT 300)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${output}${errors}")
endif()
message(STATUS "${output}")

# The home screen's Start button, drawn and clicked with a real X pointer at three window sizes.
cmake_minimum_required(VERSION 3.25)
foreach(var GAME WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "window tests need -D${var}=...")
    endif()
endforeach()
foreach(size 1280x720 1920x1080 960x540)
    execute_process(
        COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" bash ${CMAKE_CURRENT_LIST_DIR}/lib/start_click.sh
                "${GAME}" "${WORK}/${size}" ${size}
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE code
        TIMEOUT 200)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${output}${errors}")
    endif()
    message(STATUS "${output}")
endforeach()

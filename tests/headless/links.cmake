# The headless program loads no display, GL or sound library, and still is the whole game.
#
#   cmake -DGAME=path/to/deskforge-headless -DWINDOWED=path/to/deskforge -DWORK=scratch/dir -P links.cmake
#
# The windowed program is the yardstick: the same pattern must find its GL, so a pattern that
# matched nothing would not pass unnoticed.

cmake_minimum_required(VERSION 3.25)
set(desktop_libraries "lib(GL|GLESv2|GLX|EGL|OpenGL|X11|X[a-z]+|xcb[a-z-]*|glfw|openal|asound)\\.so")

foreach(program GAME WINDOWED)
    execute_process(COMMAND ldd "${${program}}" OUTPUT_VARIABLE linked_${program} RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "ldd ${${program}} failed (${code})")
    endif()
endforeach()
string(REGEX MATCHALL "${desktop_libraries}" loaded "${linked_GAME}")
if(loaded)
    message(FATAL_ERROR "the headless program loads ${loaded}:\n${linked_GAME}")
endif()
if(NOT linked_WINDOWED MATCHES "${desktop_libraries}")
    message(FATAL_ERROR "the pattern finds nothing in the windowed program's libraries:\n${linked_WINDOWED}")
endif()

# Without --headless it is the headless game all the same: it answers the console on standard input.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${GAME}" --data-dir data --script -
    INPUT_FILE "${CMAKE_CURRENT_LIST_DIR}/scene.txt"
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
if(NOT code EQUAL 0 OR NOT out STREQUAL "HomeScene\nOffice1\n")
    message(FATAL_ERROR "exit ${code}, printed:\n${out}${err}")
endif()

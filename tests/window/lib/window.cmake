# Helpers of the window tests: the real game in a window under a virtual X server, driven by a
# console script, with pixels of its frames checked against what the scene should show there.
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P tests/window/NAME.cmake

cmake_minimum_required(VERSION 3.25)
foreach(var GAME WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "window tests need -D${var}=...")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# run_under_xvfb(OUT COMMAND...): runs the command inside a virtual X server of 1920 x 1080 from
# WORK; it must exit 0. OUT gets the lines it printed.
function(run_under_xvfb out)
    execute_process(
        COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" ${ARGN}
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE code
        TIMEOUT 300)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "the windowed game ended with ${code}\n--- output\n${output}--- errors\n${errors}")
    endif()
    string(REGEX REPLACE "\n$" "" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    message(STATUS "printed: ${lines}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# run_in_window(SCRIPT OUT [OPTIONS...]): runs SCRIPT (the text of the script) in a 1280 x 720
# window at fixed 1/60 s steps over the data folder WORK/data; OUT gets the lines it printed.
function(run_in_window script out)
    file(WRITE "${WORK}/script.txt" "${script}")
    run_under_xvfb(lines "${GAME}" --fixed-step --data-dir data --seed 1 --script script.txt ${ARGN})
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# name_lines(LINES NAME...): there are as many lines as names; each name gets its line.
function(name_lines lines)
    list(LENGTH lines count)
    list(LENGTH ARGN names)
    if(NOT count EQUAL names)
        message(FATAL_ERROR "expected ${names} answers (${ARGN}), got: ${lines}")
    endif()
    set(i 0)
    foreach(name ${ARGN})
        list(GET lines ${i} line)
        set(${name} "${line}" PARENT_SCOPE)
        math(EXPR i "${i} + 1")
    endforeach()
endfunction()

# expect_colour(LINE WHAT R G B TOLERANCE): LINE is a probe's answer "X Y R G B"; each channel
# must be within TOLERANCE of the expected one.
function(expect_colour line what r g b tolerance)
    if(NOT line MATCHES "^([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$")
        message(FATAL_ERROR "${what}: not a probe's answer: ${line}")
    endif()
    set(got "${CMAKE_MATCH_3};${CMAKE_MATCH_4};${CMAKE_MATCH_5}")
    set(want "${r};${g};${b}")
    channel_difference("${got}" "${want}" diff)
    if(diff GREATER tolerance)
        message(FATAL_ERROR "${what}: pixel (${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}) is ${got}, "
                            "expected ${want} within ${tolerance}")
    endif()
endfunction()

# channel_difference(A B OUT): A and B are lists of three channels; OUT gets the largest difference.
function(channel_difference a b out)
    set(largest 0)
    foreach(i 0 1 2)
        list(GET a ${i} x)
        list(GET b ${i} y)
        math(EXPR diff "${x} - ${y}")
        if(diff LESS 0)
            math(EXPR diff "0 - ${diff}")
        endif()
        if(diff GREATER largest)
            set(largest ${diff})
        endif()
    endforeach()
    set(${out} ${largest} PARENT_SCOPE)
endfunction()

# expect_differs(LINE_A LINE_B WHAT MIN): two probes' colours differ by more than MIN in some channel.
function(expect_differs a b what min)
    foreach(line a b)
        if(NOT "${${line}}" MATCHES "^[0-9]+ [0-9]+ ([0-9]+) ([0-9]+) ([0-9]+)$")
            message(FATAL_ERROR "${what}: not a probe's answer: ${${line}}")
        endif()
        set(${line}_rgb "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3}")
    endforeach()
    foreach(i 0 1 2)
        list(GET a_rgb ${i} x)
        list(GET b_rgb ${i} y)
        math(EXPR diff "${x} - ${y}")
        if(diff GREATER min OR diff LESS -${min})
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${what}: ${a_rgb} and ${b_rgb} look the same")
endfunction()

# Runs one console script against the headless game and compares what it prints.
#
#   cmake -DGAME=path/to/deskforge -DSCRIPT=tests/scripts/NAME.txt -DWORK=scratch/dir -P run_script.cmake
#
# NAME.expected beside the script holds the expected standard output; NAME.exitcode, when present,
# the expected exit code (else 0). Every run starts from an empty data folder, given as "." inside
# the scratch dir so the paths the game prints are the same wherever the build lives. A script with the
# line "# console-test: twice" is run a second time from a fresh folder and must print the same.
# A script with the line "# console-test: then OTHER.txt" is followed by a second program run of
# OTHER.txt (beside it) over the same data folder, as a relaunch would be; the expected output is
# what both print, one after the other.

cmake_minimum_required(VERSION 3.25)

foreach(var GAME SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_script.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(dir "${SCRIPT}" DIRECTORY)
get_filename_component(name "${SCRIPT}" NAME_WE)
set(expected_file "${dir}/${name}.expected")
if(NOT EXISTS "${expected_file}")
    message(FATAL_ERROR "${name}: no ${name}.expected beside the script")
endif()
file(READ "${expected_file}" expected)
set(expected_code 0)
if(EXISTS "${dir}/${name}.exitcode")
    file(STRINGS "${dir}/${name}.exitcode" expected_code LIMIT_COUNT 1)
    string(STRIP "${expected_code}" expected_code)
endif()

file(STRINGS "${SCRIPT}" twice_marker REGEX "^# console-test: twice$")
file(STRINGS "${SCRIPT}" then_marker REGEX "^# console-test: then [^ ]+$")
set(then_script "")
if(then_marker)
    string(REGEX REPLACE "^# console-test: then " "" then_name "${then_marker}")
    set(then_script "${dir}/${then_name}")
endif()
set(runs 1)
if(twice_marker)
    set(runs 2)
endif()

# Prints the first differing line and both outputs whole.
function(report_mismatch what want got)
    string(REPLACE ";" "\\;" want_escaped "${want}")
    string(REPLACE ";" "\\;" got_escaped "${got}")
    string(REPLACE "\n" ";" want_lines "${want_escaped}")
    string(REPLACE "\n" ";" got_lines "${got_escaped}")
    list(LENGTH want_lines want_count)
    list(LENGTH got_lines got_count)
    set(line 0)
    set(first "")
    while(line LESS want_count OR line LESS got_count)
        set(w "<no line>")
        set(g "<no line>")
        if(line LESS want_count)
            list(GET want_lines ${line} w)
        endif()
        if(line LESS got_count)
            list(GET got_lines ${line} g)
        endif()
        if(NOT w STREQUAL g)
            math(EXPR shown "${line} + 1")
            set(first "first difference at output line ${shown}:\n- ${w}\n+ ${g}\n")
            break()
        endif()
        math(EXPR line "${line} + 1")
    endwhile()
    # NOTICE prints the text as it is; FATAL_ERROR would re-wrap it.
    message(NOTICE "${first}--- expected\n${want}--- actual\n${got}---")
    message(FATAL_ERROR "${name}: ${what}")
endfunction()

set(previous "")
foreach(run RANGE 1 ${runs})
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    execute_process(
        COMMAND "${GAME}" --headless --data-dir . --seed 1 --script "${SCRIPT}"
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE actual
        ERROR_VARIABLE errors
        RESULT_VARIABLE code
        TIMEOUT 600)
    if(then_script AND code STREQUAL expected_code)
        execute_process(
            COMMAND "${GAME}" --headless --data-dir . --seed 1 --script "${then_script}"
            WORKING_DIRECTORY "${WORK}"
            OUTPUT_VARIABLE then_output
            ERROR_VARIABLE then_errors
            RESULT_VARIABLE code
            TIMEOUT 600)
        string(APPEND actual "${then_output}")
        string(APPEND errors "${then_errors}")
    endif()
    if(NOT code STREQUAL expected_code)
        message(NOTICE "--- standard output\n${actual}--- standard error\n${errors}---")
        message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code} (run ${run})")
    endif()
    if(run GREATER 1 AND NOT actual STREQUAL previous)
        report_mismatch("the same seed and script printed something else the second time" "${previous}"
                        "${actual}")
    endif()
    if(NOT actual STREQUAL expected)
        report_mismatch("output differs from ${name}.expected" "${expected}" "${actual}")
    endif()
    set(previous "${actual}")
endforeach()
message(STATUS "${name}: ${runs} run(s), output as expected")

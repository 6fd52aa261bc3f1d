# Runs the shell script NAME.sh beside the test that includes this, in a fresh scratch folder
# ${WORK}, with the game as its argument; fails with what it printed unless it exits with 0.
function(run_shell_test name)
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    execute_process(
        COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/${name}.sh" "${GAME}"
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE code
        TIMEOUT 120)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "exit ${code}\n${out}${err}")
    endif()
endfunction()

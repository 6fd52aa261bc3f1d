# A session played in a free-running window with xdotool and recorded, then replayed headless and
# in a window: every checkpoint of the record finds the store it recorded, and the window's replay
# draws the recorded session's last frame.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)
set(PLAY "${WORK}/play")
run_under_xvfb(lines bash ${CMAKE_CURRENT_LIST_DIR}/lib/record_play.sh "${GAME}" "${PLAY}" 1280x720)

file(STRINGS "${PLAY}/record.txt" checkpoints REGEX "^checkpoint ")
file(STRINGS "${PLAY}/record.txt" steps REGEX "^step ")
list(LENGTH checkpoints count)
list(TRANSFORM checkpoints REPLACE "^checkpoint [0-9]+ " "")
list(REMOVE_DUPLICATES checkpoints)
list(LENGTH checkpoints hashes)
# The game changed the store while it was recorded, in frames of their own lengths.
if(count LESS 10 OR hashes LESS 4 OR NOT steps)
    message(FATAL_ERROR "the record has ${count} checkpoints, ${hashes} stores and the steps: ${steps}")
endif()
foreach(kind "pointer down" "pointer up" "key down left" "key up left")
    file(STRINGS "${PLAY}/record.txt" found REGEX "^${kind}")
    if(NOT found)
        message(FATAL_ERROR "the record has no ${kind} line")
    endif()
endforeach()

# Headless: any checkpoint that differs is a failed line, and the run's code then 1.
file(MAKE_DIRECTORY "${WORK}/headless")
execute_process(
    COMMAND "${GAME}" --headless --data-dir data --seed 1 --script "${PLAY}/record.txt"
    WORKING_DIRECTORY "${WORK}/headless"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE code
    TIMEOUT 300)
if(NOT code EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "the headless replay ended with ${code}:\n${output}${errors}")
endif()

# In the window, at fixed steps that the record's own steps override, with the picture of its last
# frame taken where the recorded one was.
file(READ "${PLAY}/record.txt" record)
file(WRITE "${WORK}/window.txt" "${record}screenshot replayed.png\nquit\n")
run_under_xvfb(lines "${GAME}" --fixed-step --msaa 0 --data-dir data --seed 1 --script window.txt)
if(NOT lines STREQUAL "")
    message(FATAL_ERROR "the window's replay printed: ${lines}")
endif()
file(SHA256 "${PLAY}/recorded.png" recorded)
file(SHA256 "${WORK}/replayed.png" replayed)
if(NOT recorded STREQUAL replayed)
    message(FATAL_ERROR "the replay's last frame differs: compare ${PLAY}/recorded.png and "
                        "${WORK}/replayed.png")
endif()
message(STATUS "${count} checkpoints matched headless and in the window; the last frames are the same")

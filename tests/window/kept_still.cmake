# Office3 with five employees at work, seen from where the camera rests after a zoom: the picture of
# what stays put, kept from frame to frame with the movers and their shadows drawn over it, shows
# what drawing everything anew every frame shows, over a grid of the window's pixels, with and
# without multisampling.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

set(script "set int Level 2\nset int GuideDone 1\n")
foreach(i 0 1 2 3 4)
    string(APPEND script "set int Desk_Id:${i} 1\nset int Chair_Id:${i} 1\nset int Keyboard_Id:${i} 1\n"
                         "set int Computer_Id:${i} 1\nset int Employee_Id:${i} 1\nset float Motivation:${i} 0.9\n")
endforeach()
# Seated and typing, then the camera zooms in and rests: the kept picture is made again for it.
string(APPEND script "click StartBusiness\nframes 120\npress +\nframes 90\nrender\nframes 20\nrender\n")
foreach(y RANGE 8 712 16)
    foreach(x RANGE 8 1272 16)
        string(APPEND script "pixel ${x} ${y}\n")
    endforeach()
endforeach()
string(APPEND script "quit\n")

# kept_matches_whole(SAMPLES MOST_DIFFERING RELIT): the two runs at this multisampling differ at no
# more than so many of the pixels, and by no more than a rounding there; RELIT of the kept run's
# frames laid the movers' shadows from the kept light.
function(kept_matches_whole samples most relit)
    run_in_window("${script}" kept --msaa ${samples})
    # The second run starts from the same store, not the one the first left.
    file(REMOVE_RECURSE "${WORK}/data")
    run_in_window("${script}" whole --msaa ${samples} --redraw-still)
    file(REMOVE_RECURSE "${WORK}/data")
    list(POP_FRONT kept ignored keptRender)
    list(POP_FRONT whole ignored wholeRender)
    if(NOT keptRender MATCHES " still_kept 20 still_relit ${relit}$")
        message(FATAL_ERROR "the 20 frames at rest should start from the kept picture, ${relit} of them "
                            "relit from its kept light: ${keptRender}")
    endif()
    if(NOT wholeRender MATCHES " still_kept 0 still_relit 0$")
        message(FATAL_ERROR "--redraw-still should keep nothing: ${wholeRender}")
    endif()
    list(LENGTH kept count)
    if(NOT count EQUAL 3600)
        message(FATAL_ERROR "expected 3600 pixels, got ${count}")
    endif()
    if(kept STREQUAL whole)
        return()
    endif()
    set(differ 0)
    set(where "")
    foreach(i RANGE 0 3599)
        list(GET kept ${i} a)
        list(GET whole ${i} b)
        string(REPLACE " " ";" a "${a}")
        string(REPLACE " " ";" b "${b}")
        channel_difference("${a}" "${b}" d)
        if(d GREATER 2)
            math(EXPR differ "${differ} + 1")
            math(EXPR px "8 + (${i} % 80) * 16")
            math(EXPR py "8 + (${i} / 80) * 16")
            string(APPEND where " (${px}, ${py}): ${a} and ${b};")
        endif()
    endforeach()
    if(differ GREATER most)
        message(FATAL_ERROR "at ${samples}x MSAA the kept picture differs from the whole one at ${differ} "
                            "of 3600 pixels:${where}")
    endif()
endfunction()

# Single-sampled, it is the same picture, with the movers' shadows laid from the light kept
# beside it.
kept_matches_whole(0 0 20)
# Multisampled, the copy holds each pixel's mixed colour: where a still edge meets a mover's
# shadow, a pixel's samples may mix a little otherwise. The light is kept for single-sampled passes
# alone: here the shadows' places are drawn again.
kept_matches_whole(4 36 0)

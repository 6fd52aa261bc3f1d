# Each office level in a window reads as its own place: the walls, the floors and Office3's
# conference room, probed at world points the game's camera projects.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

set(script "")
foreach(level 0 1 2)
    # The back wall beside the first window, low enough to show below the HUD's top bar; the floor
    # in front of the desks.
    # Office3's is the conference room's, between its windows and clear of the lamps and plants.
    if(level EQUAL 2)
        set(across 0.9)
        set(back 7.8)
        set(height 1.0)
    else()
        set(across -3.2)
        set(back 5)
        set(height 2.2)
    endif()
    string(APPEND script "set int Level ${level}\nrestart\nclick StartBusiness\nframes 5\n"
                         "screenshot office${level}.png\nprobe ${across} ${height} ${back}\nprobe 2 0 0.3\n")
endforeach()
# Office3's conference table through the gap in the partition, and the rug beside it.
string(APPEND script "probe 3.2 0.75 5.9\nprobe 4.2 0.01 6.5\nquit\n")
run_in_window("${script}" lines)

name_lines("${lines}" wall1 floor1 wall2 floor2 wall3 floor3 table rug)
expect_colour("${wall1}" "Office1's beige wall" 211 196 168 30)
expect_colour("${wall2}" "Office2's sage wall" 177 192 168 30)
expect_colour("${wall3}" "Office3's grey-blue wall" 175 188 204 30)
expect_colour("${floor1}" "Office1's carpet" 136 146 161 30)
expect_colour("${floor2}" "Office2's oak floor" 205 185 155 40)
expect_colour("${floor3}" "Office3's carpet" 200 200 205 30)
expect_differs("${wall1}" "${wall2}" "the walls of Office1 and Office2" 15)
expect_differs("${wall2}" "${wall3}" "the walls of Office2 and Office3" 15)
expect_differs("${floor1}" "${floor2}" "the floors of Office1 and Office2" 30)
expect_colour("${table}" "Office3's conference table" 145 101 68 30)
expect_colour("${rug}" "the conference room's rug" 97 114 149 30)
expect_differs("${table}" "${rug}" "the table and the rug" 30)

# Office1 in a window: the desks' wood, the lit floor, and a desk bought through the console
# appearing at its slot in the next frames. Probes are world points the game's camera projects.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

run_in_window([[
set int Desk_Id:0 1
set int Chair_Id:0 1
set int Keyboard_Id:0 1
set int Computer_Id:0 1
set int Revenue 5000
# the first session's guide would ring the desk
set int GuideDone 1
click StartBusiness
frames 10
screenshot office1.png
# the left part of desk 0's top, clear of the keyboard and the monitor
probe 1.5 0.77 2.05
# the floor in front of the desks
probe 2 0 0.3
# the floor in desk 0's shadow, which the window's sun throws towards the camera
probe 2.1 0 1.4
# desk 1's top before and after it is bought
probe 1.05 0.77 1.5
click ShowInventory
click PurchaseDeskButton
wait 2
probe 1.05 0.77 1.5
screenshot bought.png
quit
]] lines)

name_lines("${lines}" deskTop floor shade before after)
expect_colour("${deskTop}" "desk 0's top" 200 143 93 30)
expect_colour("${floor}" "the lit floor" 136 146 161 30)
# Darker than the sunlit floor, yet the sky's and the fill's light still show the carpet.
expect_colour("${shade}" "the floor in desk 0's shadow" 78 90 111 25)
expect_differs("${floor}" "${shade}" "the lit and the shaded floor" 40)
expect_colour("${before}" "the empty slot 1" 136 146 161 30)
expect_colour("${after}" "the bought desk 1" 200 143 93 30)
foreach(shot office1 bought)
    if(NOT EXISTS "${WORK}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()

# The Share button's capture is the frame the window showed: the same pixels as a screenshot of
# that frame. The home screen's monitor scrolls code, so a capture of any other frame differs.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

run_in_window([[
frames 30
click Share
screenshot frame.png
frames 10
screenshot later.png
quit
]] lines)

foreach(file data/screenshot.png frame.png later.png)
    if(NOT EXISTS "${WORK}/${file}")
        message(FATAL_ERROR "no ${file}")
    endif()
endforeach()
file(SHA256 "${WORK}/data/screenshot.png" shared)
file(SHA256 "${WORK}/frame.png" frame)
file(SHA256 "${WORK}/later.png" later)
if(NOT shared STREQUAL frame)
    message(FATAL_ERROR "the shared capture is not the frame the window showed")
endif()
if(shared STREQUAL later)
    message(FATAL_ERROR "the home screen does not change between frames, so this test proves nothing")
endif()

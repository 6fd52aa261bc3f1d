# The History panel in a window: seventy minutes of a company whose money grows faster and faster,
# drawn as the last hour's line. The middle of a segment lies on the line; the middle of the plot
# lies above a line that bends upward, so it shows the plot's own colour.
include(${CMAKE_CURRENT_LIST_DIR}/lib/window.cmake)

set(records "")
foreach(m RANGE 0 69)
    math(EXPR money "5000 + ${m} * ${m}")
    math(EXPR value "${m} * 3")
    string(APPEND records "set string History.Record:${m} ${m},${money},${value},65000,2\n")
endforeach()

run_in_window("${records}set int History.Count 70
click StartBusiness
click ShowHistory
frames 5
screenshot history.png
uiprobe MoneyChart/Segment30
uiprobe MoneyChart
uiprobe ValueChart/Segment30
text MoneyChartYMax
text MoneyChartXLast
quit
" lines)

list(LENGTH lines count)
if(NOT count EQUAL 5)
    message(FATAL_ERROR "expected three probes and two labels, got: ${lines}")
endif()
list(GET lines 0 moneyLine)
list(GET lines 1 plot)
list(GET lines 2 valueLine)
list(GET lines 3 top)
list(GET lines 4 last)
expect_colour("${moneyLine}" "the money line" 89 217 115 40)
expect_colour("${valueLine}" "the value line" 102 179 255 40)
expect_differs("${moneyLine}" "${plot}" "the line and the plot beside it" 60)
if(NOT top STREQUAL "9761" OR NOT last STREQUAL "min 70")
    message(FATAL_ERROR "the money axis reads ${top} at the top and ${last} at its right end")
endif()
if(NOT EXISTS "${WORK}/history.png")
    message(FATAL_ERROR "no screenshot history.png")
endif()

# Runs one test program with a fresh temp folder and fails if anything is left in it afterwards
# (the private runtime folder of the run included).
# cmake -DPROGRAM=... -DFILTER=... -DTEMP=... -P LeavesNothingBehind.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TEMP} QT_QPA_PLATFORM=offscreen
                        ${PROGRAM} --gtest_filter=${FILTER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${rc}):\n${out}")
endif()
file(GLOB left LIST_DIRECTORIES true ${TEMP}/*)
file(REMOVE_RECURSE ${TEMP})
if(left)
    message(FATAL_ERROR "left behind in the temp folder: ${left}")
endif()

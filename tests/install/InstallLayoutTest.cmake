# Installs the build into a fresh prefix and checks what a desktop sees there: both programs, a valid
# desktop entry, the icon in every size and valid AppStream metainfo. The validators run when installed
# (desktop-file-utils, appstream).
# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P InstallLayoutTest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(expected
    bin/yaolan
    bin/yaolan-cli
    bin/yaolan-access-convert
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(missing)
foreach(f ${expected})
    if(NOT EXISTS ${PREFIX}/${f})
        list(APPEND missing ${f})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()

foreach(program yaolan yaolan-cli yaolan-access-convert)
    execute_process(COMMAND test -x ${PREFIX}/bin/${program} RESULT_VARIABLE not_executable)
    if(not_executable)
        message(FATAL_ERROR "bin/${program} is not executable")
    endif()
endforeach()

# Each PNG is the size its folder names (width and height sit at bytes 16..23 of the IHDR chunk).
foreach(size 16 24 32 48 64 128 256)
    file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR w "0x${width}")
    math(EXPR h "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
        message(FATAL_ERROR "${size}x${size}/apps/${APP_ID}.png is not a ${size}x${size} PNG (${w}x${h})")
    endif()
endforeach()

# The desktop entry starts what was installed, names the installed icon and the program's Chinese name.
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
foreach(line "Type=Application" "Exec=yaolan" "Icon=${APP_ID}" "Name[zh_CN]=爻澜")
    string(FIND "\n${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR out MATCHES "error|warning")
        message(FATAL_ERROR "desktop-file-validate:\n${out}")
    endif()
else()
    message(STATUS "desktop-file-validate not found: the desktop entry is not validated")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate:\n${out}")
    endif()
else()
    message(STATUS "appstreamcli not found: the metainfo is not validated")
endif()

# The installed command line program runs from its new place.
execute_process(COMMAND ${PREFIX}/bin/yaolan-cli --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed yaolan-cli --help failed (${rc}):\n${out}")
endif()

file(REMOVE_RECURSE ${PREFIX})

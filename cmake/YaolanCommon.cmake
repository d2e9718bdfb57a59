# Compile settings every Yaolan target shares.
add_library(yaolan_common INTERFACE)
target_compile_features(yaolan_common INTERFACE cxx_std_20)
target_compile_options(yaolan_common INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
target_compile_definitions(yaolan_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_USE_QSTRINGBUILDER
    YAOLAN_VERSION_TEXT="${PROJECT_VERSION}")
if(YAOLAN_WERROR)
    target_compile_options(yaolan_common INTERFACE -Werror)
endif()
if(YAOLAN_SANITIZE)
    target_compile_options(yaolan_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(yaolan_common INTERFACE -fsanitize=address,undefined)
endif()
if(YAOLAN_FUZZ)
    # Coverage for libFuzzer in every Yaolan object; the fuzz targets add the fuzzer's main themselves.
    target_compile_options(yaolan_common INTERFACE -fsanitize=fuzzer-no-link)
    target_link_options(yaolan_common INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Files of one target compiled a few at a time in one unit: the Qt and gtest headers they share are read
# once per batch instead of once per file. Names in a file's anonymous namespace must therefore be unique
# within its target.
function(yaolan_unity target)
    if(NOT YAOLAN_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A test fixture in a file's anonymous namespace looks to GCC like one declared in a header.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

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

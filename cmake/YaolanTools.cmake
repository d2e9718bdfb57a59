# Formatting and linting on demand: `format` rewrites the sources to .clang-format, `format-check` lists the
# files that differ from it (and fails), `tidy` runs .clang-tidy over the sources. None of them is part of a
# normal build.
find_program(YAOLAN_CLANG_FORMAT NAMES clang-format clang-format-14 clang-format-15 clang-format-16)
find_program(YAOLAN_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14 run-clang-tidy-15 run-clang-tidy-16)
find_program(YAOLAN_CLANG_TIDY NAMES clang-tidy clang-tidy-14 clang-tidy-15 clang-tidy-16)

# The folders whose C++ files are formatted (comma-separated: a CMake list would split the argument); the list
# of files is taken when the target runs.
set(YAOLAN_FORMAT_DIRS "src,tests,bench,fuzz")

if(YAOLAN_CLANG_FORMAT)
    set(_yaolan_format_args
        -DCLANG_FORMAT=${YAOLAN_CLANG_FORMAT}
        -DROOT=${PROJECT_SOURCE_DIR}
        "-DDIRS=${YAOLAN_FORMAT_DIRS}")
    add_custom_target(format
        COMMAND ${CMAKE_COMMAND} ${_yaolan_format_args} -DMODE=fix -P ${PROJECT_SOURCE_DIR}/cmake/ClangFormat.cmake
        COMMENT "Formatting the sources with clang-format"
        VERBATIM)
    add_custom_target(format-check
        COMMAND ${CMAKE_COMMAND} ${_yaolan_format_args} -DMODE=check -P ${PROJECT_SOURCE_DIR}/cmake/ClangFormat.cmake
        COMMENT "Checking that the sources match .clang-format"
        VERBATIM)
elseif(YAOLAN_FORMAT_CHECK)
    message(FATAL_ERROR "YAOLAN_FORMAT_CHECK needs clang-format")
endif()

if(YAOLAN_RUN_CLANG_TIDY AND YAOLAN_CLANG_TIDY)
    # Only the project's own translation units; the generated moc/rcc files stay out.
    add_custom_target(tidy
        COMMAND ${YAOLAN_RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${YAOLAN_CLANG_TIDY} -p ${PROJECT_BINARY_DIR}
                "^${PROJECT_SOURCE_DIR}/(src|tests|bench|fuzz)/.*\\.cpp$"
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Running clang-tidy (.clang-tidy) over the sources"
        VERBATIM)
    # The generated headers (moc, ui) must exist before clang-tidy reads the sources.
    add_dependencies(tidy yaolan yaolan-cli)
endif()

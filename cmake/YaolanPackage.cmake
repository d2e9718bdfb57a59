# The manual pages and the package documents, installed by `cmake --install` with the programs, and the
# Debian package `cpack -G DEB` builds from them (scripts/package: a release build into build-release/,
# giving yaolan_<version>_amd64.deb that installs to /usr).
set(YAOLAN_MAINTAINER "Yaolan <yaolan@yaolan.example.com>")
set(_yaolan_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_yaolan_gz ${PROJECT_BINARY_DIR}/packaging)
set(_yaolan_docdir ${CMAKE_INSTALL_DATADIR}/doc/yaolan)
configure_file(${_yaolan_pkg}/deb/changelog.in ${_yaolan_gz}/changelog @ONLY)

# Manual pages and the changelog go compressed, as Debian's policy asks: gzip -9n stores no name and no
# time, so the same sources give the same package. They are compressed when installed (each run of
# `cmake --install` and of cpack), so an edited page never goes out stale.
find_program(YAOLAN_GZIP gzip REQUIRED)
set(_yaolan_man_pages yaolan.1 yaolan-cli.1 yaolan-access-convert.1)
set(_yaolan_man_gz)
set(_yaolan_gzip_commands)
foreach(page ${_yaolan_man_pages})
    list(APPEND _yaolan_man_gz ${_yaolan_gz}/${page}.gz)
    string(APPEND _yaolan_gzip_commands
        "execute_process(COMMAND \"${YAOLAN_GZIP}\" -9nc \"${_yaolan_pkg}/man/${page}\"
            OUTPUT_FILE \"${_yaolan_gz}/${page}.gz\" COMMAND_ERROR_IS_FATAL ANY)\n")
endforeach()
string(APPEND _yaolan_gzip_commands
    "execute_process(COMMAND \"${YAOLAN_GZIP}\" -9nc \"${_yaolan_gz}/changelog\"
        OUTPUT_FILE \"${_yaolan_gz}/changelog.gz\" COMMAND_ERROR_IS_FATAL ANY)\n")
install(CODE "${_yaolan_gzip_commands}")
install(FILES ${_yaolan_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_yaolan_pkg}/deb/copyright ${_yaolan_gz}/changelog.gz DESTINATION ${_yaolan_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yaolan)
set(CPACK_PACKAGE_VENDOR Yaolan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${YAOLAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://www.yaolan.example.com/)
# CPack puts the one leading space before each line of the long description itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Double Color Ball numbers from an I Ching casting
Yaolan casts an I Ching hexagram in one of five ways and writes a full Najia
report with the four pillars from an astronomically computed Chinese calendar.
From the newest draws it recommends red balls, blue balls and bets for the
Double Color Ball lottery. It expands chosen numbers into single bets with
their cost, filters them against the draw history, checks saved plans against
past draws and keeps the draw history and the plans in local databases.
.
The package holds the desktop program yaolan, the command line program
yaolan-cli and the Access file converter they use.")
# The libraries come from dpkg-shlibdeps; what the programs load or show without linking is listed:
# the X11 platform plugin, Qt's SVG icon engine (the window icon and the buttons' pictures) and the CJK
# font every page is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-noto-cjk")
# Qt's own dialog buttons and messages in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

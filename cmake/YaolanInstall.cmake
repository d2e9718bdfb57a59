# `cmake --install build [--prefix DIR]`: the two programs and the Access converter in bin/, and the desktop entry, the icons and the
# AppStream metainfo in the XDG places under share/. An installed copy keeps its data in $XDG_DATA_HOME/yaolan
# (its bin/ folder is not writable).
set(YAOLAN_APP_ID com.example.yaolan)
set(_yaolan_res ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS yaolan yaolan-cli yaolan-access-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_yaolan_res}/linux/${YAOLAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_yaolan_res}/linux/${YAOLAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_yaolan_res}/icons/yaolan.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${YAOLAN_APP_ID}.svg)
# The PNG sizes are rendered from the SVG by scripts/render-icons and committed.
file(GLOB _yaolan_png_dirs LIST_DIRECTORIES true ${_yaolan_res}/icons/hicolor/*)
foreach(dir ${_yaolan_png_dirs})
    get_filename_component(size ${dir} NAME)
    install(FILES ${dir}/yaolan.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME ${YAOLAN_APP_ID}.png)
endforeach()

# Desktop entry, manual pages and the Debian package.
include(GNUInstallDirs)
install(FILES packaging/kestra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The user guide with its pictures, and the example charts it links to, in
# the layout of the sources (the guide links to ../examples).
install(FILES docs/guide.md docs/web.md docs/chart-format.md docs/flow-graph.md docs/printing.md docs/accessibility.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png" PATTERN "*.svg"
        PATTERN "scripts" EXCLUDE PATTERN "man" EXCLUDE)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.kes" PATTERN "*.pdf"
        PATTERN "*.mmd")
foreach(page kestra kestra-render kestra-replay)
  configure_file(docs/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_PACKAGE_NAME kestra)
set(CPACK_PACKAGE_VENDOR "KESTRA developers")
set(CPACK_PACKAGE_CONTACT "KESTRA developers <kestra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-driven flowchart editor")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.10), libcairo2 (>= 1.16), libcups2, libnotify4, libspeechd2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Desktop entry, manual pages and the Debian package.
include(GNUInstallDirs)
install(FILES packaging/kestra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES docs/man/kestra.1 docs/man/kestra-render.1 docs/man/kestra-replay.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME kestra)
set(CPACK_PACKAGE_VENDOR "KESTRA developers")
set(CPACK_PACKAGE_CONTACT "KESTRA developers <kestra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-driven flowchart editor")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.10), libcairo2 (>= 1.16)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

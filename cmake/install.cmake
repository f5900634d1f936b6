# The client installed as a desktop program: the executable and what it ships
# (app/orvane, tools/artgen install those), its desktop entry and AppStream
# metadata (packaging/), and the Debian package CPack makes of it all
# (./scripts/package.sh: cpack -G DEB).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.orvane.orvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane team")
set(CPACK_PACKAGE_CONTACT "Orvane team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "online real-time space strategy game")
# One string: two would be joined by CMake's list separator, a ';' in the text.
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop client of an online, real-time space strategy game: it registers a race at a game server, logs in, \
shows the player's part of the galaxy on a star map and sends the player's orders back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links are found by dpkg-shlibdeps; the fonts
# the windows are laid out in are asked for by name, and so are Qt's own
# texts in the languages the client speaks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)

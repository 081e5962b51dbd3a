# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cmake --build build/release --target package`, or `./play --package`).
include(GNUInstallDirs)

# The desktop's name for the game: its .desktop file, icon and AppStream metadata share it.
set(UPSWING_APP_ID io.github.upswing.Upswing)
set(UPSWING_RELEASE_DATE 2027-01-02)  # of the version in project(); the metadata's release
set(UPSWING_PACKAGE_MAINTAINER "The Upswing developers <upswing@example.org>"
  CACHE STRING "Maintainer field of the Debian package")
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(gen ${CMAKE_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/upswing)

set(UPSWING_VERSION ${PROJECT_VERSION})
configure_file(${pkg}/upswing.6 ${gen}/upswing.6 @ONLY)
configure_file(${pkg}/upswing.metainfo.xml ${gen}/${UPSWING_APP_ID}.metainfo.xml @ONLY)
# Debian keeps manual pages and changelogs compressed, without a time stamp (-n) so the package
# is the same from one build to the next.
add_custom_command(OUTPUT ${gen}/upswing.6.gz ${gen}/changelog.gz
  COMMAND gzip -9n -c ${gen}/upswing.6 > ${gen}/upswing.6.gz
  COMMAND gzip -9n -c ${pkg}/changelog > ${gen}/changelog.gz
  DEPENDS ${gen}/upswing.6 ${pkg}/changelog)
add_custom_target(upswing_packaging ALL DEPENDS ${gen}/upswing.6.gz ${gen}/changelog.gz)

# Debian keeps games in games/ (/usr/games, /usr/local/games), both on its PATH.
install(TARGETS upswing RUNTIME DESTINATION games)
# The HTTP client's module, where the game looks for it from /usr/games: a game's private library.
install(TARGETS upswing_http LIBRARY DESTINATION lib/games/upswing
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${pkg}/upswing.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
  RENAME ${UPSWING_APP_ID}.desktop)
install(FILES ${gen}/${UPSWING_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${pkg}/icons/upswing.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
  RENAME ${UPSWING_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${pkg}/icons/upswing-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME ${UPSWING_APP_ID}.png)
endforeach()
install(FILES ${gen}/upswing.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD_PARTY.md ${pkg}/copyright
  ${gen}/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME upswing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${UPSWING_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger physics game: fling a ball from ring to ring")
set(CPACK_PACKAGE_DESCRIPTION "Your ball hangs on a spring from a ring. Drag it away from the ring
you want to reach and let go: the spring flings it, and a quarter of a swing
later the ball flies free. Reach the next ring and it catches you; touch a
breakable block in flight and it bursts and knocks you off course. Played with
a mouse or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries' packages come from the binary (dpkg-shlibdeps); the fonts are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Directories and files as Debian has them, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

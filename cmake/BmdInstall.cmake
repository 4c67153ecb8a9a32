# Installation into the standard places of a Linux desktop, and a Debian package:
#   cmake --install build --prefix /usr/local
#   cpack --config build/CPackConfig.cmake -G DEB
include(GNUInstallDirs)

set(BMD_APP_ID com.brenlo.BrenloDVD)

install(TARGETS brenlodvd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The disc reader process, found by the player beside its executable.
install(TARGETS bmd-dvd-reader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${BMD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${BMD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/128-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BMD_APP_ID}.png)
endforeach()
# The help book, found by the player beside its executable (../share/brenlodvd/help).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brenlodvd/help)

set(CPACK_PACKAGE_NAME brenlodvd)
set(CPACK_PACKAGE_VENDOR "Brenlo Technology Corp.")
set(CPACK_PACKAGE_CONTACT "Brenlo Technology Corp. <support@brenlo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skinnable player for DVD-Video, VideoCD and media files")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The run-time packages of scripts/install-deps.sh; the shared libraries' own packages
# are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-x, gstreamer1.0-gl, gstreamer1.0-pulseaudio, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pavucontrol, xdg-utils")
include(CPack)

# Installing and packaging. `cmake --install BUILD --prefix P` puts a game under P that runs from
# P/bin/gritline with no checkout (its assets are found from the executable); `cpack` in a
# Release build makes a stripped Debian package of the same files.
include(GNUInstallDirs)

# The application's identity is the build list's, which the game itself reads: the desktop
# entry, the icons and the metainfo are named after the same identifier.
file(READ "${CMAKE_SOURCE_DIR}/assets/build.json" GRITLINE_BUILD_LIST)
string(JSON GRITLINE_APP_ID GET "${GRITLINE_BUILD_LIST}" identifier)
string(JSON GRITLINE_DEVELOPER GET "${GRITLINE_BUILD_LIST}" developerName)
set(GRITLINE_HOMEPAGE "https://gritline.app/")

# One version: the project's. The changelog gives its date, and a version the changelog does not
# list is a release nobody has described yet.
file(READ "${CMAKE_SOURCE_DIR}/CHANGELOG.md" GRITLINE_CHANGELOG)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT GRITLINE_CHANGELOG MATCHES "## \\[${version_pattern}\\] - ([0-9]+-[0-9]+-[0-9]+)")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" for "
                      "the version in CMakeLists.txt")
endif()
set(GRITLINE_RELEASE_DATE "${CMAKE_MATCH_1}")

set(packaging "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/gritline.desktop.in "${packaging}/${GRITLINE_APP_ID}.desktop" @ONLY)
configure_file(packaging/gritline.metainfo.xml.in "${packaging}/${GRITLINE_APP_ID}.metainfo.xml"
               @ONLY)

install(TARGETS gritline RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The executable looks for bin/../share/gritline/assets, so the two stay in these places.
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/gritline/assets")
install(FILES "${packaging}/${GRITLINE_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging}/${GRITLINE_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
file(GLOB icons "${CMAKE_SOURCE_DIR}/assets/icons/icon-*.png")
foreach(icon ${icons})
  string(REGEX MATCH "icon-([0-9]+)\\.png$" _ "${icon}")
  set(size "${CMAKE_MATCH_1}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${GRITLINE_APP_ID}.png")
endforeach()
install(FILES LICENSE CHANGELOG.md assets/fonts/BebasNeue-LICENSE.txt assets/fonts/Inter-LICENSE.txt
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gritline)
set(CPACK_PACKAGE_VENDOR "${GRITLINE_DEVELOPER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Off-road racing against computer drivers")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GRITLINE_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRITLINE_DEVELOPER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links are worked out by dpkg-shlibdeps from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Installing: the program, its desktop launcher, the help text, a desktop
# entry, an icon, the manual pages and the licence; cpack -G DEB packs the
# same tree.
#
# The launcher finds the program and the help text relative to itself
# (bin/ and share/fletchwise/), so the tree works under any prefix.
#
# The version is the project's (project(VERSION) at the top): the package,
# the About screen and the manual page take it from there, and the
# changelog's latest entry must name it.
set(FLETCHWISE_SHARE_DIR share/fletchwise)
set(FLETCHWISE_DOC_DIR share/doc/fletchwise)
set(FLETCHWISE_MAINTAINER "FLETCHWISE PLUS developers <maintainers@fletchwise.example.org>")
set(FLETCHWISE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
# Read below at configure time, so an edit to either configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/changelog)

# The changelog records every release, so its latest entry is checked
# rather than written from the version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog FLETCHWISE_CHANGELOG_TOP LIMIT_COUNT 1)
string(REPLACE "." "\\." FLETCHWISE_VERSION_PATTERN "${PROJECT_VERSION}")
if(NOT FLETCHWISE_CHANGELOG_TOP MATCHES "^fletchwise \\(${FLETCHWISE_VERSION_PATTERN}\\) ")
  message(FATAL_ERROR "packaging/changelog: the latest entry is \"${FLETCHWISE_CHANGELOG_TOP}\"; "
                      "add one for version ${PROJECT_VERSION}")
endif()

# The Debian copyright file carries the notice and the licence text of
# LICENSE, as a machine-readable copyright file wants them: every line
# indented by one space, an empty line written as " .".
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE FLETCHWISE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" FLETCHWISE_COPYRIGHT "${FLETCHWISE_COPYRIGHT}")
file(READ ${CMAKE_SOURCE_DIR}/LICENSE FLETCHWISE_LICENSE_TEXT)
string(FIND "${FLETCHWISE_LICENSE_TEXT}" "Permission is hereby granted" FLETCHWISE_LICENSE_START)
if(FLETCHWISE_COPYRIGHT STREQUAL "" OR FLETCHWISE_LICENSE_START LESS 0)
  message(FATAL_ERROR "LICENSE: no copyright line or no permission notice found")
endif()
string(SUBSTRING "${FLETCHWISE_LICENSE_TEXT}" ${FLETCHWISE_LICENSE_START} -1 FLETCHWISE_LICENSE_TEXT)
string(STRIP "${FLETCHWISE_LICENSE_TEXT}" FLETCHWISE_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" FLETCHWISE_LICENSE_TEXT "${FLETCHWISE_LICENSE_TEXT}")
string(REPLACE "\n" "\n " FLETCHWISE_LICENSE_TEXT " ${FLETCHWISE_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${FLETCHWISE_PACKAGING_DIR}/copyright @ONLY)

configure_file(${CMAKE_SOURCE_DIR}/packaging/fletchwise.1.in ${FLETCHWISE_PACKAGING_DIR}/fletchwise.1 @ONLY)

# Manual pages and the changelog are installed gzipped at the highest level,
# without name or time stamp, so the same sources give the same bytes.
find_program(FLETCHWISE_GZIP gzip REQUIRED)
set(FLETCHWISE_GZIPPED)
foreach(source IN ITEMS ${FLETCHWISE_PACKAGING_DIR}/fletchwise.1
                        ${CMAKE_SOURCE_DIR}/packaging/fletchwise-launch.1
                        ${CMAKE_SOURCE_DIR}/packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(gzipped ${FLETCHWISE_PACKAGING_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${gzipped}.in
    COMMAND ${FLETCHWISE_GZIP} -9nf ${gzipped}.in
    COMMAND ${CMAKE_COMMAND} -E rename ${gzipped}.in.gz ${gzipped}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND FLETCHWISE_GZIPPED ${gzipped})
endforeach()
add_custom_target(fletchwise_docs ALL DEPENDS ${FLETCHWISE_GZIPPED})

install(TARGETS fletchwise RUNTIME DESTINATION bin)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/fletchwise-launch DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/data/fws.hlp DESTINATION ${FLETCHWISE_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fletchwise.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fletchwise.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${FLETCHWISE_PACKAGING_DIR}/fletchwise.1.gz ${FLETCHWISE_PACKAGING_DIR}/fletchwise-launch.1.gz
        DESTINATION share/man/man1)
install(FILES ${FLETCHWISE_PACKAGING_DIR}/copyright ${FLETCHWISE_PACKAGING_DIR}/changelog.gz
        DESTINATION ${FLETCHWISE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fletchwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "FLETCHWISE PLUS developers")
set(CPACK_PACKAGE_CONTACT "${FLETCHWISE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arrow balance and point weight calculator for archers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven calculator for archers who build and tune\n"
    "arrows: balance point, front of centre, ideal point weight, weight without\n"
    "point and the balance of an arrow assembled from its parts.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME fletchwise)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FLETCHWISE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the binary links (dpkg-shlibdeps), and SDL2
# and libcups, which the window and the print queue load when first wanted,
# from the versions built against; the gothic title font is data the program
# reads from /usr/share/hershey-fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hershey-fonts-data, libcups2 (>= ${CUPS_VERSION})")
if(FLETCHWISE_SDL)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0 (>= ${SDL2_VERSION})")
endif()
include(CPack)

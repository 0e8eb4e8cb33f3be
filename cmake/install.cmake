# Installing: the program, its desktop launcher, the help text, a desktop
# entry, an icon and a man page; cpack -G DEB packs the same tree.
#
# The launcher finds the program and the help text relative to itself
# (bin/ and share/fletchwise/), so the tree works under any prefix.
set(FLETCHWISE_SHARE_DIR share/fletchwise)

install(TARGETS fletchwise RUNTIME DESTINATION bin)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/fletchwise-launch DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/data/fws.hlp DESTINATION ${FLETCHWISE_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fletchwise.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fletchwise.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fletchwise.6 DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fletchwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "FLETCHWISE PLUS developers")
set(CPACK_PACKAGE_CONTACT "FLETCHWISE PLUS developers <fletchwise@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arrow balance and point weight calculator for archers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven calculator for archers who build and tune\n"
    "arrows: balance point, front of centre, ideal point weight, weight without\n"
    "point and the balance of an arrow assembled from its parts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME fletchwise)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "FLETCHWISE PLUS developers <fletchwise@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The gothic title font comes from hershey-fonts-data (/usr/share/hershey-fonts).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libpng16-16 | libpng16-16t64, hershey-fonts-data")
include(CPack)

# `cpack -G DEB` in a build folder makes a Debian package of the installed tree
# (apps/desktop/install): /usr/bin/fixbench and /usr/share/fixbench, with the system libraries
# it links found by dpkg-shlibdeps (dpkg-dev).
set(CPACK_PACKAGE_NAME fixbench)
set(CPACK_PACKAGE_VENDOR "The Fixbench developers")
set(CPACK_PACKAGE_CONTACT "The Fixbench developers <fixbench@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gadget repair game")
set(CPACK_PACKAGE_DESCRIPTION
    "A small repair game: open up a camera, a watch, a phone, a laptop, a game console,\n"
    "headphones and a drone camera, swap their broken parts and close them again.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# What `cmake --install` puts where (GNUInstallDirs), and the Debian package
# that `cpack -G DEB` makes of the same files:
#   bin/zel                   the program
#   share/zel/demo/           the demo home an empty home is filled from
#   share/man/man1/zel.1      the manual page
#   share/doc/zel/            README.md and LICENSE
# zel finds the demo home beside itself (a build tree) or at
# ../share/zel/demo from its own directory (an installed zel).

install(TARGETS zel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zel/demo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/zel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(ZEL_PACKAGE_CONTACT "zel developers <zel@localhost>" CACHE STRING
    "The maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VENDOR "zel developers")
set(CPACK_PACKAGE_CONTACT "${ZEL_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pick a view (a screen of numbered fields over a file of fixed-length\n"
    "records in key order), add, find, update and delete its records, select\n"
    "them with queries, update or delete all selected records at once, sort\n"
    "them and print lists with break totals, or forms, on the screen or a\n"
    "printer. Comes with a demo home of customers and orders.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
# The libraries zel links (ncurses, libcrypt, the C++ runtime) are found by
# dpkg-shlibdeps with the versions this build needs; without it the
# dependencies are named as on Debian 12.
find_program(ZEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libncursesw6, libtinfo6, libcrypt1, libstdc++6, libgcc-s1")
endif()

# `cpack --config CPackSourceConfig.cmake` makes the source tarball, without
# the git data and the build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "^${CMAKE_SOURCE_DIR}/build/" "^${CMAKE_SOURCE_DIR}/home/")

include(CPack)

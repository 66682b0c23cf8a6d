# What `cmake --install` puts beside the program, and the Debian package that
# CPack builds from it (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

install(FILES "${PROJECT_SOURCE_DIR}/docs/arcweave.1"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The README, beside the pictures it shows (docs/ below it, as in the source tree).
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The examples are matched when installing, so scenes added to examples/
# later are installed without configuring again.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples"
        FILES_MATCHING
          PATTERN "*.txt"
          PATTERN "*.pov"
          PATTERN "README.md")
# The pictures that the examples' README shows, at the same place relative
# to it as in the source tree; looked for again at every build.
file(GLOB ARCWEAVE_PICTURES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.png")
if(ARCWEAVE_PICTURES)
  install(FILES ${ARCWEAVE_PICTURES} DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs")
endif()

set(ARCWEAVE_MAINTAINER
    "ARCWEAVE maintainers <maintainers@users.noreply.c-seed-8685dafb.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME "arcweave")
set(CPACK_PACKAGE_VENDOR "ARCWEAVE maintainers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "smooth tubes through 3-D control points, for POV-Ray")
set(CPACK_PACKAGE_DESCRIPTION
    "ARCWEAVE reads an ordered list of 3-D control points, and random-path
directives, and writes a POV-Ray include file that draws a smooth tube
through them: a chain of circular arcs, each a torus clipped by two planes.
The manual page and example scenes are included.")
set(CPACK_PACKAGE_CONTACT "${ARCWEAVE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ARCWEAVE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "povray, povray-includes")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Let dpkg-shlibdeps work out the library versions where it is available;
# elsewhere name the libraries the program links against.
find_program(ARCWEAVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(ARCWEAVE_DPKG_SHLIBDEPS)
if(ARCWEAVE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1 | libgcc1, libstdc++6")
endif()

set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)

# Installation and the Debian package: the two programs into bin, their manual pages into
# share/man/man1, and `cpack -G DEB` from the build folder for a package of both.
include(GNUInstallDirs)

install(TARGETS pet_dewpoint pet_wetbulb
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT programs)

# The manual pages are compressed at build time, as Debian ships them (gzip -9n: no name or
# time stamp inside, so the same page always gives the same bytes). Without gzip they are
# installed as they are (cmake/manual_pages.cmake writes them).
find_program(PENMAN_GZIP gzip)
set(PENMAN_INSTALLED_MAN_PAGES "")
if(PENMAN_GZIP)
  foreach(page IN LISTS PENMAN_MAN_PAGES)
    set(source ${PENMAN_MANUAL_DIR}/${page})
    set(copy ${PROJECT_BINARY_DIR}/man/${page})
    set(compressed ${copy}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${PENMAN_GZIP} -9 -n -f ${copy}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND PENMAN_INSTALLED_MAN_PAGES ${compressed})
  endforeach()
else()
  foreach(page IN LISTS PENMAN_MAN_PAGES)
    list(APPEND PENMAN_INSTALLED_MAN_PAGES ${PENMAN_MANUAL_DIR}/${page})
  endforeach()
endif()
add_custom_target(penman_man_pages ALL DEPENDS ${PENMAN_INSTALLED_MAN_PAGES})
install(FILES ${PENMAN_INSTALLED_MAN_PAGES}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT programs)

# The Debian package. Only the component "programs" goes into it, whatever else the build
# may install.
set(PENMAN_PACKAGE_MAINTAINER "penman_pet developers <penman-pet@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME penman-pet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${PENMAN_PACKAGE_MAINTAINER}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};programs;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PENMAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Description field: CPack puts the summary on its first line and indents this text
# below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "pet_dewpoint and pet_wetbulb are two small interactive console programs that
estimate the potential evapotranspiration of one day by the Penman
combination method. They ask for five daily observations (insolation, air
temperature, the dew point or the wet-bulb temperature, wind run and
barometric pressure) and print the Penman terms and the PET in mm/d.")
# The architecture is the build machine's (dpkg --print-architecture). The library
# dependencies come from dpkg-shlibdeps where it and `file` are installed; elsewhere the
# package names the run-time libraries itself (the C library alone when the C++ run-time is
# linked into the programs).
find_program(PENMAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(PENMAN_FILE file)
if(PENMAN_DPKG_SHLIBDEPS AND PENMAN_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  if(PENMAN_STATIC_CXX_RUNTIME)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
endif()

include(CPack)

# Installation and the Debian packages: the two programs into bin, their manual pages into
# share/man/man1 (component programs); the shared C library (component library); its
# header, archive, pkg-config file and CMake package (component development). `cpack -G DEB`
# from the build folder makes one Debian package of each component.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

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

# The C library: the shared library with its soname, the archive, the two headers, a
# pkg-config file and a CMake package (find_package(penman_pet)).
install(TARGETS penman_pet penman_pet_static EXPORT penman_pet_targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/capi/penman_pet.h ${PROJECT_BINARY_DIR}/capi/include/penman_pet_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

set(PENMAN_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/penman_pet)
install(EXPORT penman_pet_targets NAMESPACE penman_pet:: FILE penman_petTargets.cmake
        DESTINATION ${PENMAN_CMAKE_PACKAGE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/penman_petConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/penman_petConfig.cmake
                              INSTALL_DESTINATION ${PENMAN_CMAKE_PACKAGE_DIR})
# A newer library of the same major version serves a program asking for an older one.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/penman_petConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/penman_petConfig.cmake
              ${PROJECT_BINARY_DIR}/package/penman_petConfigVersion.cmake
        DESTINATION ${PENMAN_CMAKE_PACKAGE_DIR} COMPONENT development)

set(PENMAN_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PENMAN_PC_TO_PREFIX /prefix/${PENMAN_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" PENMAN_PC_TO_PREFIX "${PENMAN_PC_TO_PREFIX}")
# The archive's users link the fast path's Highway run-time library too, where it is used.
set(PENMAN_PC_HIGHWAY "")
if(TARGET hwy::hwy)
  set(PENMAN_PC_HIGHWAY "-lhwy ")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/penman_pet.pc.in ${PROJECT_BINARY_DIR}/package/penman_pet.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/penman_pet.pc DESTINATION ${PENMAN_PKGCONFIG_DIR}
        COMPONENT development)

# The Debian packages, one of each component, whatever else the build may install: the
# programs (penman-pet), the library (libpenman-pet<soname version>) and its development files
# (libpenman-pet-dev). Each carries the licence as its copyright file and the project's news
# as its changelog.
set(PENMAN_DEB_PROGRAMS penman-pet)
set(PENMAN_DEB_LIBRARY libpenman-pet${PROJECT_VERSION_MAJOR})
set(PENMAN_DEB_DEVELOPMENT libpenman-pet-dev)
set(PENMAN_CHANGELOG ${PROJECT_BINARY_DIR}/package/changelog.gz)
if(PENMAN_GZIP)
  add_custom_command(
    OUTPUT ${PENMAN_CHANGELOG}
    COMMAND ${PENMAN_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/NEWS.md > ${PENMAN_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md
    COMMENT "Compressing the changelog of the Debian packages")
  add_custom_target(penman_changelog ALL DEPENDS ${PENMAN_CHANGELOG})
endif()
foreach(component programs library development)
  string(TOUPPER ${component} upper)
  set(documents ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PENMAN_DEB_${upper}})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${documents} RENAME copyright
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(PENMAN_GZIP)
    install(FILES ${PENMAN_CHANGELOG} DESTINATION ${documents} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME penman-pet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PENMAN_MAINTAINER}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_COMPONENTS_ALL programs library development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PENMAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Description fields: the first line is the package's summary, the lines below it the
# long text. CPack would put the project's summary above each of them unless the summary is
# its own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(PENMAN_DEB_ABOUT
    "pet_dewpoint and pet_wetbulb are two small interactive console programs that
estimate the potential evapotranspiration of one day by the Penman
combination method. They ask for five daily observations (insolation, air
temperature, the dew point or the wet-bulb temperature, wind run and
barometric pressure) and print the Penman terms and the PET in mm/d.")
set(PENMAN_DEB_ABOUT_LIBRARY
    "libpenman_pet computes the days of both programs for many days at once,
with the digits the programs print, through a small C interface.")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${PENMAN_DEB_PROGRAMS})
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${PROJECT_DESCRIPTION}\n${PENMAN_DEB_ABOUT}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${PENMAN_DEB_LIBRARY})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "${PROJECT_DESCRIPTION} (shared library)\n${PENMAN_DEB_ABOUT_LIBRARY}\n.\nThis package holds the shared library.")
# The shlibs file of the library package, and ldconfig run by a trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/package/triggers)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${PENMAN_DEB_DEVELOPMENT})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "${PROJECT_DESCRIPTION} (development files)\n${PENMAN_DEB_ABOUT_LIBRARY}\n.\nThis package holds the header, the static library, the pkg-config file\nand the CMake package (find_package(penman_pet)).")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${PENMAN_DEB_LIBRARY} (= ${PROJECT_VERSION})")
if(TARGET hwy::hwy)
  # The archive needs Highway's library to link.
  string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", libhwy-dev")
endif()
# The architecture is the build machine's (dpkg --print-architecture). The library
# dependencies come from dpkg-shlibdeps where it and `file` are installed; elsewhere the
# packages name the run-time libraries themselves (the C library alone for the programs when
# the C++ run-time is linked into them).
find_program(PENMAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(PENMAN_FILE file)
if(PENMAN_DPKG_SHLIBDEPS AND PENMAN_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  if(PENMAN_STATIC_CXX_RUNTIME)
    set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6")
  else()
    set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

include(CPack)

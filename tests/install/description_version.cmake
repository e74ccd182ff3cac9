# The R package's DESCRIPTION names the project's version (R CMD build reads it before any
# script of the package runs, so it is written there by hand): the one copy that the build
# cannot make, held against the top CMakeLists.txt.
#   cmake -DDESCRIPTION=r/DESCRIPTION -DVERSION=x.y.z -P description_version.cmake
file(STRINGS ${DESCRIPTION} line REGEX "^Version:")
if(NOT line STREQUAL "Version: ${VERSION}")
  message(FATAL_ERROR "${DESCRIPTION} says '${line}', the project's version is ${VERSION}")
endif()

# The Windows build's package: a zip of both programs with the short read-me for Windows
# users (READ-ME-FIRST.txt), the README, the licence and the manual pages as text, every text with the
# Windows line end CR LF. `cpack -G ZIP` in the build folder
# makes penman-pet-<version>-windows-x86_64.zip, one folder of that name inside.
include(${CMAKE_CURRENT_LIST_DIR}/windows_resources.cmake)

install(TARGETS pet_dewpoint pet_wetbulb RUNTIME DESTINATION . COMPONENT programs)

# The manual pages as groff renders them for a plain terminal (no bold or underline by
# overstriking); without groff, their source.
find_program(PENMAN_GROFF groff)
if(NOT PENMAN_GROFF)
  message(WARNING "groff not found: the zip gets the manual pages as their groff source")
endif()
# Each text: its source, its name in the zip, and whether it is a manual page (rendered by groff;
# cmake/manual_pages.cmake writes the pages).
set(PENMAN_TEXTS
    ${PENMAN_MANUAL_DIR}/pet_dewpoint.1 pet_dewpoint.txt manual
    ${PENMAN_MANUAL_DIR}/pet_wetbulb.1 pet_wetbulb.txt manual
    ${PROJECT_SOURCE_DIR}/man/windows-read-me-first.txt READ-ME-FIRST.txt text
    ${PROJECT_SOURCE_DIR}/README.md README.txt text
    ${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt text)
set(PENMAN_TEXT_FILES "")
while(PENMAN_TEXTS)
  list(POP_FRONT PENMAN_TEXTS text name kind)
  set(source ${text})
  set(groff "")
  if(kind STREQUAL "manual")
    set(groff "${PENMAN_GROFF}")
  endif()
  set(output ${PROJECT_BINARY_DIR}/text/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output} -DGROFF=${groff}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    COMMENT "Writing ${name} with Windows line ends"
    VERBATIM)
  list(APPEND PENMAN_TEXT_FILES ${output})
endwhile()
add_custom_target(penman_windows_texts ALL DEPENDS ${PENMAN_TEXT_FILES})
install(FILES ${PENMAN_TEXT_FILES} DESTINATION . COMPONENT programs)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME penman-pet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME penman-pet-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};programs;/")
set(CPACK_STRIP_FILES ON)
include(CPack)

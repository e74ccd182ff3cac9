# The manual pages of the two programs, written at configure time into build/manual/ from one
# template, man/pet.1.in, and each program's words in man/manual_words.cmake (edit those two,
# never the pages written). The install rules and the Windows zip take the pages from here.
set(PENMAN_MANUAL_DIR ${PROJECT_BINARY_DIR}/manual)
set(PENMAN_MAN_PAGES pet_dewpoint.1 pet_wetbulb.1)
# The source field of the pages' title line: the project and its version (the footer of a
# page as man shows it), quoted as one argument of .TH.
set(PENMAN_MANUAL_SOURCE "\"penman_pet ${PROJECT_VERSION}\"")

set(template_file ${PROJECT_SOURCE_DIR}/man/pet.1.in)
set(words_file ${PROJECT_SOURCE_DIR}/man/manual_words.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template_file} ${words_file})
include(${words_file})
file(READ ${template_file} template)
string(REGEX MATCHALL "@[A-Z_]+@" markers "${template}")
list(REMOVE_DUPLICATES markers)

foreach(page IN LISTS PENMAN_MAN_PAGES)
  get_filename_component(program ${page} NAME_WE)
  string(TOUPPER ${program} ${program}_PROGRAM_UPPER)
  set(${program}_PROGRAM ${program})
  set(${program}_PENMAN_MANUAL_SOURCE ${PENMAN_MANUAL_SOURCE})
  set(text "${template}")
  foreach(marker IN LISTS markers)
    string(REPLACE "@" "" name ${marker})
    if(NOT DEFINED ${program}_${name})
      message(FATAL_ERROR "man/manual_words.cmake has no ${program}_${name} for ${marker} of the template")
    endif()
    # A block's text ends with the line end before its closing bracket; the marker's own
    # line end stands for it. An empty block takes its marker's line away.
    string(REGEX REPLACE "\n$" "" value "${${program}_${name}}")
    if(value STREQUAL "")
      string(REPLACE "\n${marker}\n" "\n" text "${text}")
    endif()
    string(REPLACE "${marker}" "${value}" text "${text}")
  endforeach()
  # Written only when it changes, so that a new configure rebuilds nothing that uses it.
  set(output ${PENMAN_MANUAL_DIR}/${page})
  set(written "")
  if(EXISTS ${output})
    file(READ ${output} written)
  endif()
  if(NOT written STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
endforeach()

# The Windows programs' resources (cmake/windows/program.rc.in): the application manifest
# (UTF-8 as the ANSI code page, the rights of the caller) and the version information with
# each program's description.
enable_language(RC)
set(PENMAN_PROGRAM_DESCRIPTIONS
    pet_dewpoint "Penman potential evapotranspiration of one day, from the dew point"
    pet_wetbulb "Penman potential evapotranspiration of one day, from the wet-bulb temperature")
set(MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
# The copyright line of the licence, and the licence's name.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE PENMAN_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(COPYRIGHT "${PENMAN_COPYRIGHT}; MIT License")
while(PENMAN_PROGRAM_DESCRIPTIONS)
  list(POP_FRONT PENMAN_PROGRAM_DESCRIPTIONS PROGRAM DESCRIPTION)
  set(resources ${PROJECT_BINARY_DIR}/resources/${PROGRAM}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${resources} @ONLY)
  set_source_files_properties(${resources} TARGET_DIRECTORY ${PROGRAM} PROPERTIES OBJECT_DEPENDS ${MANIFEST})
  target_sources(${PROGRAM} PRIVATE ${resources})
endwhile()

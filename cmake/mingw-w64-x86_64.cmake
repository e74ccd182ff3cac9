# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Everything is linked statically (the C++ and C runtime support, the threads library), so
# the programs need no DLL beyond those of Windows itself. Where Wine is installed, programs
# of the build (the tests, for instance) run under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PENMAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PENMAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PENMAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PENMAN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PENMAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian installs the 64-bit loader outside PATH.
find_program(PENMAN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(PENMAN_WINE64 NAMES wine64 wine)
if(PENMAN_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PENMAN_WINE64})
endif()

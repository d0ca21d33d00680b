# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX threads
# flavour, which std::thread needs), linked statically so that the programs
# need only Windows' own DLLs. Tests run under wine (tools/wine-run), in a
# wine prefix of the build folder.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   (or tools/build-windows)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMARAN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELMARAN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMARAN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMARAN_MINGW}-windres)

# Libraries and headers come from the mingw-w64 tree only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VELMARAN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian installs the 64-bit loader as wine64 (in /usr/lib/wine when only the
# alternatives' wine is on the path).
find_program(VELMARAN_WINE NAMES wine64 wine PATHS /usr/lib/wine DOC "wine, to run the Windows programs")
if(VELMARAN_WINE)
  get_filename_component(VELMARAN_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${VELMARAN_SOURCE_ROOT}/tools/wine-run;--wine;${VELMARAN_WINE};--prefix;${CMAKE_BINARY_DIR}/wine")
else()
  message(WARNING "No wine found: the tests cannot run (tools/install-deps windows)")
endif()

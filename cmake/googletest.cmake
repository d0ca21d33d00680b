# GoogleTest as the targets GTest::gtest, GTest::gtest_main, GTest::gmock and
# GTest::gmock_main: the installed package for a native build; for a cross
# build, Debian's source of it (libgtest-dev) built with the cross compiler,
# as no package holds it built for the target.
include_guard(GLOBAL)
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

set(VELMARAN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, for cross builds")
if(NOT EXISTS ${VELMARAN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${VELMARAN_GOOGLETEST_SOURCE}: install libgtest-dev")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# GoogleTest's own code is built without this project's warnings (and -Werror).
get_directory_property(velmaran_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${VELMARAN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${velmaran_compile_options}")
# Newer GoogleTest names its targets so itself.
foreach(library gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

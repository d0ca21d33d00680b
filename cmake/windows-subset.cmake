# The Windows build so far: the sources that are free of POSIX calls and the
# tests of just those, run under wine. It grows as the POSIX calls move into
# src/platform; once all have, the normal build takes its place and this file
# goes.
add_library(velmaran_windows_subset STATIC
  src/toolkit/cp932.cpp src/toolkit/cp932_table.cpp src/toolkit/file_names.cpp
  src/toolkit/number_format.cpp src/toolkit/numbers.cpp src/toolkit/text_width.cpp
  src/toolkit/year_month.cpp src/codes/code_lists.cpp)
target_include_directories(velmaran_windows_subset PUBLIC src)
target_link_libraries(velmaran_windows_subset PRIVATE velmaran_options)

include(CTest)
if(BUILD_TESTING)
  include(cmake/googletest.cmake)
  include(cmake/test-programs.cmake)
  foreach(name test_cp932 test_numbers test_text_conversions test_code_lists)
    add_executable(${name} tests/${name}.cpp)
    target_link_libraries(${name} PRIVATE velmaran_windows_subset GTest::gtest_main velmaran_options)
    target_include_directories(${name} PRIVATE tests)
    velmaran_add_test_program(${name})
  endforeach()
endif()

# How CTest runs a GoogleTest program. Natively each test case is a CTest
# test of its own. Under an emulator (wine) each program is one CTest test:
# starting a program there costs far more than a test case, and listing the
# test cases would start each program once more. The fixture "wine" starts
# wine's background processes before the tests and ends them after.
include_guard(GLOBAL)
include(GoogleTest)

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME wine_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
  add_test(NAME wine_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# The check's workbook names the date of the check; the tests compare the
# outputs of runs made at different moments, so every test gives one date.
# Given as a modification of its own: gtest_discover_tests flattens a list
# given as one property's value, so a second variable in ENVIRONMENT would
# be lost.
set(VELMARAN_TEST_DATE "SOURCE_DATE_EPOCH=set:1767225600")  # 2026-01-01 00:00 UTC

# velmaran_add_test_program(<target> [TIMEOUT <seconds>]): a TIMEOUT guards
# tests that must not hang (each test case natively, the program under wine).
function(velmaran_add_test_program target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT_MODIFICATION "${VELMARAN_TEST_DATE}")
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(ARG_TIMEOUT)
      set_tests_properties(${target} PROPERTIES ${timeout})
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                    ENVIRONMENT_MODIFICATION "${VELMARAN_TEST_DATE}" ${timeout})
  endif()
endfunction()

# Runs the program on a golden case and compares every file it writes with the
# reviewed ones, byte for byte. Run by CTest as:
#   cmake -DPROGRAM=<velmaran-convert> [-DEMULATOR=<runner>] -DCASE=<folder of the case>
#         -DWORK=<scratch folder> [-DRUN_IN=<folder>] [-DARGS=<arguments>] [-DSTATUS=<n>]
#         [-DCONSOLE=ON] -P compare.cmake
# The case folder holds input/ (the data set) and expected/ (every file the
# run must write). Without RUN_IN the program converts the input's one .hed,
# named by its full path, into a workspace named after the case in WORK
# (unless ARGS say otherwise). With RUN_IN the input is copied to WORK/input
# and the program runs in WORK/RUN_IN with ARGS, names given as a user types
# them (relative, with the platform's separators). The run must end with
# STATUS (0 unless given). With CONSOLE, what the program prints (standard
# output, then standard error; folder separators as "/", line ends LF) is
# compared with the case's console.txt.
#
# With the environment variable VELMARAN_UPDATE_GOLDEN set, the run's files
# replace expected/ (and console.txt) instead: see tools/update-golden.
get_filename_component(name ${CASE} NAME)
set(console_written ${WORK}.console.txt)
file(REMOVE ${console_written})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(RUN_IN)
  file(REAL_PATH ${CASE}/input input)  # the folder itself when input/ is a link to another case's
  file(COPY ${input}/ DESTINATION ${WORK}/input)
  set(WORK ${WORK}/${RUN_IN})
  file(MAKE_DIRECTORY ${WORK})
endif()
if(NOT DEFINED ARGS)
  file(GLOB headers ${CASE}/input/*.hed)
  list(LENGTH headers count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${CASE}/input must hold exactly one .hed file")
  endif()
  # A workspace named without a folder: the layers go beside it.
  set(ARGS -q ${headers} ${name})
endif()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
# The check's workbook names the date of the check: a fixed one here.
set(ENV{SOURCE_DATE_EPOCH} 1767225600)  # 2026-01-01 00:00 UTC
# What it prints is compared as UTF-8, which Windows writes to a pipe only when asked.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --output-encoding utf-8 ${ARGS}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status STREQUAL STATUS)
  string(JOIN " " command ${ARGS})
  message(FATAL_ERROR "velmaran-convert ${command} ended with ${status}, not ${STATUS}: ${output}${errors}")
endif()
set(console "${output}${errors}")
string(REPLACE "\r\n" "\n" console "${console}")
string(REPLACE "\\" "/" console "${console}")

file(GLOB written RELATIVE ${WORK} ${WORK}/*)
list(SORT written)
if(DEFINED ENV{VELMARAN_UPDATE_GOLDEN})
  file(GLOB old ${CASE}/expected/*)
  if(old)
    file(REMOVE ${old})
  endif()
  foreach(file ${written})
    file(COPY ${WORK}/${file} DESTINATION ${CASE}/expected)
  endforeach()
  if(CONSOLE)
    file(WRITE ${CASE}/console.txt "${console}")
  endif()
  message(STATUS "${CASE}: expected output rewritten from this run")
  return()
endif()

file(GLOB expected RELATIVE ${CASE}/expected ${CASE}/expected/*)
list(SORT expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "files written: ${written}\nfiles expected: ${expected}")
endif()
set(differing "")
foreach(file ${expected})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${file} ${CASE}/expected/${file}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${file})
  endif()
endforeach()
if(CONSOLE)
  file(READ ${CASE}/console.txt expected_console)
  if(NOT console STREQUAL expected_console)
    file(WRITE ${console_written} "${console}")
    list(APPEND differing "console.txt (printed: ${console_written})")
  endif()
endif()
if(differing)
  message(FATAL_ERROR "differ from ${CASE}/expected (diff the files in ${WORK} with them): ${differing}")
endif()

# Converts a golden case and compares every output file with the reviewed
# ones, byte for byte. Run by CTest as:
#   cmake -DPROGRAM=<velmaran-convert> [-DEMULATOR=<runner>] -DCASE=<folder of the case>
#         -DWORK=<scratch folder> [-DRUN_IN=<folder> -DHEADER=<name> -DWORKSPACE=<name>]
#         -P compare.cmake
# The case folder holds input/ (the data set; its .hed file is converted) and
# expected/ (every file the conversion must write). By default the header is
# named by its full path and the workspace after the case, in WORK. With
# RUN_IN, the input is copied to WORK/input and the program runs in
# WORK/RUN_IN with the header and workspace names given, as a user would type
# them (relative, with the platform's separators).
get_filename_component(name ${CASE} NAME)
file(GLOB headers ${CASE}/input/*.hed)
list(LENGTH headers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${CASE}/input must hold exactly one .hed file")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(RUN_IN)
  file(COPY ${CASE}/input DESTINATION ${WORK})
  set(WORK ${WORK}/${RUN_IN})
  file(MAKE_DIRECTORY ${WORK})
  set(headers ${HEADER})
  set(name ${WORKSPACE})
endif()
# A workspace named without a folder: the layers go beside it. The check's
# workbook names the date of the check: a fixed one here.
set(ENV{SOURCE_DATE_EPOCH} 1767225600)  # 2026-01-01 00:00 UTC
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -q ${headers} ${name}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the conversion of ${headers} ended with ${status}: ${errors}")
endif()

file(GLOB written RELATIVE ${WORK} ${WORK}/*)
file(GLOB expected RELATIVE ${CASE}/expected ${CASE}/expected/*)
list(SORT written)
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
if(differing)
  message(FATAL_ERROR "differ from ${CASE}/expected (diff the files in ${WORK} with them): ${differing}")
endif()

# Writes a source file that holds a file's bytes as a string_view, so that a
# page's script and style sheet can live as real .js and .css files and still
# be part of the program (nothing is read at run time):
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAME=<namespace::name>
#         [-DHASH_NAME=<name>] -P embed-file.cmake
#
# The bytes are written as character literals, so any byte, UTF-8 included,
# comes through unchanged. HASH_NAME adds a string_view of the bytes' SHA-256
# as a Content-Security-Policy source ("sha256-" and the digest in base64), by
# which a page allows its own inline script or style sheet and nothing else.
foreach(required INPUT OUTPUT HEADER NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed-file.cmake needs -D${required}=")
  endif()
endforeach()

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
# Sixteen bytes a line (CMake's expressions have no counted repeats).
string(REPEAT "[0-9a-f]" 32 line_of_digits)
string(REGEX REPLACE "(${line_of_digits})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REPLACE "\n" "\n    " bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" matched "${NAME}")
set(namespace ${CMAKE_MATCH_1})
set(name ${CMAKE_MATCH_2})
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
get_filename_component(source_name ${INPUT} NAME)

set(text "// Made from ${source_name} by cmake/embed-file.cmake; edit that file, not this one.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${namespace} {\nnamespace {\n\n")
string(APPEND text "const char kBytes[${size}] = {\n    ${bytes}};\n\n}  // namespace\n\n")
string(APPEND text "const std::string_view ${name}(kBytes, sizeof kBytes);\n\n}  // namespace ${namespace}\n")

if(DEFINED HASH_NAME)
  file(SHA256 ${INPUT} digest)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(base64 "")
  # 32 bytes: ten groups of three, then two bytes and one "=".
  foreach(group RANGE 0 10)
    math(EXPR at "${group} * 6")
    if(group LESS 10)
      string(SUBSTRING "${digest}" ${at} 6 hex_group)
      math(EXPR bits "0x${hex_group}")
      set(sextets 18 12 6 0)
    else()
      string(SUBSTRING "${digest}" ${at} 4 hex_group)
      math(EXPR bits "0x${hex_group} << 2")
      set(sextets 12 6 0)
    endif()
    foreach(shift ${sextets})
      math(EXPR index "(${bits} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      string(APPEND base64 "${letter}")
    endforeach()
  endforeach()
  string(REPLACE "}  // namespace ${namespace}" "const std::string_view ${HASH_NAME}(\"sha256-${base64}=\");\n\n}  // namespace ${namespace}" text "${text}")
endif()

# Written only when it changes, so that a rebuild does not recompile it.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")

# How the project's targets are made. Each folder of src/ is one library that
# sees only its own headers and those of the libraries it names, so an include
# against the floors of the source tree fails to compile.

# The options every target of the project is compiled and linked with.
add_library(velmaran_options INTERFACE)
target_compile_features(velmaran_options INTERFACE cxx_std_20)
if(MSVC)
  message(FATAL_ERROR "Velmaran builds with g++ (Linux) or mingw-w64 (Windows)")
endif()
target_compile_options(velmaran_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(velmaran_options INTERFACE -Wno-restrict)
endif()
if(VELMARAN_WERROR)
  target_compile_options(velmaran_options INTERFACE -Werror)
endif()
if(VELMARAN_SANITIZE)
  target_compile_options(velmaran_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velmaran_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VELMARAN_FUZZ)
  # Everything gets the coverage hooks libFuzzer steers by; the programs link its driver.
  target_compile_options(velmaran_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velmaran_options INTERFACE -fsanitize=address,undefined)
endif()

# velmaran_folder_includes(<target> <folder>): <target> sees the headers of
# src/<folder> as "<folder>/...", and nothing else of src/. Done with a folder
# of its own in the build tree that holds a link to src/<folder>.
function(velmaran_folder_includes target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# velmaran_library(<folder> SOURCES <files...> USES <libraries...>): the
# library velmaran_<folder> of src/<folder>, built from the files (relative to
# that folder), using the libraries named (folders below it). A folder of
# headers only is an interface library.
function(velmaran_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  set(target velmaran_${folder})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE velmaran_options)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_USES})
  endif()
  velmaran_folder_includes(${target} ${folder})
endfunction()

# velmaran_embed_file(<folder> <file> <header> <namespace::name> [<hash name>]):
# the bytes of src/<folder>/<file> become the string_view <name>, declared in
# <header>, of the library velmaran_<folder>, and their SHA-256 as a
# Content-Security-Policy source the string_view <hash name>; made again
# whenever the file changes.
function(velmaran_embed_file folder file header name)
  set(hash "")
  if(ARGC GREATER 4)
    set(hash -DHASH_NAME=${ARGV4})
  endif()
  set(input ${PROJECT_SOURCE_DIR}/src/${folder}/${file})
  set(output ${PROJECT_BINARY_DIR}/embedded/${folder}/${file}.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed-file.cmake)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DHEADER=${header} -DNAME=${name} ${hash}
            -P ${script}
    DEPENDS ${input} ${script}
    COMMENT "Embedding ${folder}/${file}"
    VERBATIM)
  target_sources(velmaran_${folder} PRIVATE ${output})
endfunction()

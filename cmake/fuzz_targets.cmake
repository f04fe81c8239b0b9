# The fuzz targets: with PHONE_FUZZ on, in a build folder of its own configured with clang, every
# library is compiled with the fuzzer's coverage and the address and undefined-behaviour
# sanitizers (PHONE_SANITIZE), and each reader of outside input becomes a libFuzzer program
# bin/<name>_fuzz that links the same library targets as the tests. tools/fuzz_readers.sh
# configures this build, builds `fuzz_targets` and runs them.
if(PHONE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PHONE_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang "
                        "-DCMAKE_CXX_COMPILER=clang++ (tools/setup.sh --fuzz installs it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The build type "Fuzz": optimised as far as the sanitizers still see every access, with line
  # tables for the reports' stacks, which keeps the sanitized build of every library short.
  set(CMAKE_C_FLAGS_FUZZ "-O1 -gline-tables-only -DNDEBUG" CACHE STRING "" FORCE)
  set(CMAKE_CXX_FLAGS_FUZZ "-O1 -gline-tables-only -DNDEBUG" CACHE STRING "" FORCE)
  # Every target, with what its runs need: the installed data its seeds come from and the
  # preload that keeps a sanitized program's mappings where the sanitizer looks under qemu.
  add_custom_target(fuzz_targets)
  set_property(GLOBAL PROPERTY PHONE_FUZZ_LIST "")
endif()

# The files that every fuzz target of the reader's libraries may add: new, delete and the shared
# heap on malloc, and the reader's pools on malloc, so that the sanitizer sees each object's
# bounds (inside a pool or the small-block heap an overrun lands in the next block unseen).
set(PHONE_FUZZ_MALLOC ${CMAKE_CURRENT_LIST_DIR}/../tools/fuzz/malloc_allocation.cpp)
set(PHONE_FUZZ_UNPOOLED ${PHONE_FUZZ_MALLOC}
    ${CMAKE_CURRENT_LIST_DIR}/../tools/fuzz/unpooled_reader_pools.cpp)

# phone_fuzz_target(<name> SOURCES ... [LIBRARIES ...] [INCLUDES ...] [DEPENDS ...]
#                   [MAX_LEN <bytes>] [ENVIRONMENT VAR=value ...])
# The program bin/<name>_fuzz, built only with PHONE_FUZZ on. Its sources are the target's own
# (and any replacement of a library's allocation); everything it reaches comes from LIBRARIES.
# DEPENDS names the deliverables it installs when it runs (the display driver, say).
# MAX_LEN is the longest input it is given (4096 unless told); ENVIRONMENT is set when it runs.
# Its headers are found in the folder of the CMakeLists.txt that names it, in tools/fuzz and in
# INCLUDES (a test fixture's folder, say), besides those its libraries offer.
function(phone_fuzz_target name)
  if(NOT PHONE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LIBRARIES;INCLUDES;DEPENDS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  add_executable(${name}_fuzz ${ARG_SOURCES})
  target_include_directories(${name}_fuzz PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/tools/fuzz ${ARG_INCLUDES})
  target_link_libraries(${name}_fuzz PRIVATE ${ARG_LIBRARIES})
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  if(ARG_DEPENDS)
    add_dependencies(${name}_fuzz ${ARG_DEPENDS})
  endif()
  add_dependencies(fuzz_targets ${name}_fuzz)
  string(REPLACE ";" " " environment "${ARG_ENVIRONMENT}")
  set_property(GLOBAL APPEND_STRING PROPERTY PHONE_FUZZ_LIST "${name} ${ARG_MAX_LEN} ${environment}\n")
endfunction()

# After every folder: fuzz_targets.txt in the build folder lists the targets, one a line: name,
# longest input, environment.
function(phone_fuzz_target_list)
  if(NOT PHONE_FUZZ)
    return()
  endif()
  get_property(list GLOBAL PROPERTY PHONE_FUZZ_LIST)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${list}")
  add_dependencies(fuzz_targets install_data)
  if(TARGET sanitizer_address_space)
    add_dependencies(fuzz_targets sanitizer_address_space)
  endif()
endfunction()

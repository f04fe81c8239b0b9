# Helpers that build the phone's deliverables as shared objects named as on the device.
#
# A deliverable's export list is a text file, one exported name a line:
#   qvl_new @1          a C function or variable, with its ordinal
#   VersionCheck        a C name without ordinal
#   C++: List2::*       a C++ pattern (demangled), for exported classes
#   ; comment
# Everything else is made local by the linker's version script, so each deliverable keeps its
# own copy of the code it compiles in; sources need no visibility attributes.

set(PHONE_EXPORTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/exports_to_linker.cmake)

function(phone_export_list target exports_file)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_exports)
  set(version_script ${out_dir}/exports.map)
  set(ordinal_source ${out_dir}/ordinals.cpp)
  add_custom_command(
    OUTPUT ${version_script} ${ordinal_source}
    COMMAND ${CMAKE_COMMAND} -DEXPORTS=${exports_file} -DVERSION_SCRIPT=${version_script}
            -DORDINAL_SOURCE=${ordinal_source} -P ${PHONE_EXPORTS_SCRIPT}
    DEPENDS ${exports_file} ${PHONE_EXPORTS_SCRIPT}
    COMMENT "Export list of ${target}")
  target_sources(${target} PRIVATE ${ordinal_source})
  target_link_options(${target} PRIVATE "-Wl,--version-script=${version_script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
endfunction()

# phone_deliverable(<target> FILE <device file name> SOURCES ... EXPORTS <file>
#                   [LIBRARIES ...] [INCLUDES ...])
# Builds <target>_core, a static library of the sources that the tests link, and
# <target>, the shared object installed on the phone under FILE.
function(phone_deliverable target)
  cmake_parse_arguments(ARG "" "FILE;EXPORTS" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
  add_library(${target}_core STATIC ${ARG_SOURCES})
  target_include_directories(${target}_core PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${target}_core PUBLIC coredll ${ARG_LIBRARIES})

  add_library(${target} SHARED)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_core>")
  target_link_libraries(${target} PUBLIC coredll ${ARG_LIBRARIES})
  get_filename_component(stem ${ARG_FILE} NAME_WE)
  get_filename_component(suffix ${ARG_FILE} LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${suffix})
  # clang's sanitizers link their runtime into the program only, where a library finds it.
  if(NOT (PHONE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  phone_export_list(${target} ${ARG_EXPORTS})
endfunction()

# phone_tests(<target> SOURCES ... LIBRARIES ...): one GoogleTest executable run by CTest.
# The test sources share one precompiled header of GoogleTest, the most costly part of their
# compilation; it is built once, in phone_test_header.
function(phone_test_header)
  if(TARGET phone_test_header)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/phone_test_header.cpp)
  file(WRITE ${source} "// Only carries the precompiled header of the tests.\n")
  add_library(phone_test_header STATIC ${source})
  target_link_libraries(phone_test_header PUBLIC GTest::gmock)
  target_precompile_headers(phone_test_header PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # Compiled as the test executables are (position-independent executable code), or GCC
  # would refuse the header for them.
  set_target_properties(phone_test_header PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(phone_test_header PRIVATE -fPIE)
endfunction()

# With SPLIT <name>:<filter> ..., the program is run by one CTest entry a part, <target>_<name>
# running the tests that <filter> selects, so that a long program runs in parallel parts.
function(phone_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;SPLIT" ${ARGN})
  phone_test_header()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM phone_test_header)
  phone_program_command(run ${target})
  set(entries)
  if(ARG_SPLIT)
    foreach(part ${ARG_SPLIT})
      string(REPLACE ":" ";" part ${part})
      list(GET part 0 name)
      list(GET part 1 filter)
      add_test(NAME ${target}_${name} COMMAND ${run} --gtest_brief=1 --gtest_filter=${filter})
      list(APPEND entries ${target}_${name})
    endforeach()
  else()
    add_test(NAME ${target} COMMAND ${run} --gtest_brief=1)
    set(entries ${target})
  endif()
  # The time-out is a safety limit for a hung test, not a measure of speed: under the emulator
  # a program runs several times slower, and the longest test programs take minutes of
  # processor time, so it stretches with it.
  set(limit 300)
  if(PHONE_EMULATOR)
    set(limit 3600)
  endif()
  # Guarded sections install their own fault handler; the sanitizer must leave it in place.
  set_tests_properties(${entries} PROPERTIES TIMEOUT ${limit} ENVIRONMENT
    "ASAN_OPTIONS=${PHONE_ASAN_OPTIONS}")
endfunction()

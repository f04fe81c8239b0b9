# The include check of the detection's folders (check_folder_includes.cmake) on small trees:
# each case lays out a tree with its own direction and known list, runs the check and compares
# its verdict and the fault it names. Run with cmake -P:
#   -DCHECK=<check_folder_includes.cmake>  -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.20)

set(failures "")

# A tree of two folders, atlas above lists, with atlas/map.cpp including lists/list.h.
function(lay_out_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/folder_direction.cmake "set(QVL_SIT_DIRECTION base/atlas base/lists)\n")
  file(WRITE ${root}/includes_against_direction.cmake "set(QVL_SIT_AGAINST_DIRECTION)\n")
  file(WRITE ${root}/base/atlas/map.h "#pragma once\n")
  file(WRITE ${root}/base/atlas/map.cpp "#include \"map.h\"\n#include \"list.h\"\n")
  file(WRITE ${root}/base/lists/list.h "#pragma once\n")
  file(WRITE ${root}/base/lists/list.cpp "#include \"list.h\"\n")
  file(WRITE ${root}/base/tests/map_test.cpp "#include \"map.h\"\n#include \"list.h\"\n")
endfunction()

# Runs the check on `root`; `expected` is "" when it must pass, else a text its fault must hold.
function(expect_check case root expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DQVL_SIT_DIR=${root} -P ${CHECK}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${case}: failed but should pass: ${errors}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${case}: passed but should fail with \"${expected}\"" PARENT_SCOPE)
  else()
    string(FIND "${errors}" "${expected}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${case}: failed without \"${expected}\": ${errors}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

set(tree ${WORK}/tree)

lay_out_tree(${tree})
expect_check("includes down the direction, tests including any folder" ${tree} "")

lay_out_tree(${tree})
file(APPEND ${tree}/base/lists/list.cpp "#include \"map.h\"\n")
expect_check("an include up the direction" ${tree}
  "base/lists/list.cpp: includes map.h of base/atlas/, which is above base/lists/")

lay_out_tree(${tree})
file(APPEND ${tree}/base/lists/list.cpp "#include \"map.h\"\n")
file(WRITE ${tree}/includes_against_direction.cmake
  "set(QVL_SIT_AGAINST_DIRECTION base/lists/list.cpp:map.h)\n")
expect_check("an include up the direction that is listed" ${tree} "")

lay_out_tree(${tree})
file(WRITE ${tree}/includes_against_direction.cmake
  "set(QVL_SIT_AGAINST_DIRECTION base/lists/list.cpp:map.h)\n")
expect_check("a listed include that is gone" ${tree}
  "base/lists/list.cpp:map.h: listed as an include against the direction, but there is none")

lay_out_tree(${tree})
file(WRITE ${tree}/detect/shape/shape.cpp "#include \"list.h\"\n")
expect_check("a folder of code outside the direction" ${tree}
  "detect/shape/ holds code but has no place in the direction")

lay_out_tree(${tree})
file(WRITE ${tree}/base/loose.cpp "#include \"list.h\"\n")
expect_check("a file outside the family folders" ${tree}
  "base/loose.cpp is outside the family folders of base/")

lay_out_tree(${tree})
file(WRITE ${tree}/base/lists/map.h "#pragma once\n")
expect_check("two headers of one name" ${tree} "map.h is in both base/atlas/ and base/lists/")

lay_out_tree(${tree})
foreach(number RANGE 1 40)
  file(WRITE ${tree}/base/lists/part${number}.cpp "#include \"list.h\"\n")
endforeach()
expect_check("a folder of more than 40 source files" ${tree}
  "base/lists/ holds 42 source files directly")

lay_out_tree(${tree})
foreach(number RANGE 1 40)
  file(WRITE ${tree}/base/tests/part${number}_test.cpp "#include \"list.h\"\n")
endforeach()
expect_check("a tests folder of more than 40 files" ${tree} "")

file(REMOVE_RECURSE ${tree})
if(failures)
  message(FATAL_ERROR "The folder include check answered wrongly:${failures}")
endif()

# Checks the includes between the detection's family folders (README.md). Fails when
#  - base/ or detect/ holds code directly, outside its family folders;
#  - a folder of base/ or detect/ holds code but has no place in the direction, or a folder in
#    the direction does not exist;
#  - a folder of the library holds more than 40 source files directly (tests and fuzz targets
#    apart);
#  - two folders hold headers of the same name (the includes name headers without their folder);
#  - a file includes a header of a folder above its own in the direction (QVL_SIT_DIRECTION,
#    from the library's start-up down to the lists and the geometry), unless the include is one
#    of the known ones still to be cut (QVL_SIT_AGAINST_DIRECTION, which must not hold an include
#    that is gone).
# The tests and fuzz targets, and the library's own files at the top, may include any folder.
# Runs at the configure step (included with QVL_SIT_DIR set) and, at each build, as
#   cmake -DQVL_SIT_DIR=<Mobile/qvl_sit> -P check_folder_includes.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()
include(${QVL_SIT_DIR}/folder_direction.cmake)
include(${QVL_SIT_DIR}/includes_against_direction.cmake)

function(qvl_sit_check_folder_includes)
  set(faults "")
  set(sides base detect)

  # Every folder holding code has a place in the direction, and every place a folder.
  foreach(side IN LISTS sides)
    file(GLOB loose RELATIVE ${QVL_SIT_DIR} ${QVL_SIT_DIR}/${side}/*.cpp ${QVL_SIT_DIR}/${side}/*.h)
    foreach(file IN LISTS loose)
      list(APPEND faults "${file} is outside the family folders of ${side}/: put it in its family's")
    endforeach()
    file(GLOB entries RELATIVE ${QVL_SIT_DIR} ${QVL_SIT_DIR}/${side}/*)
    foreach(entry IN LISTS entries)
      if(NOT IS_DIRECTORY ${QVL_SIT_DIR}/${entry} OR entry MATCHES "/(tests|fuzz)$")
        continue()
      endif()
      file(GLOB_RECURSE code ${QVL_SIT_DIR}/${entry}/*.cpp ${QVL_SIT_DIR}/${entry}/*.h)
      if(code AND NOT entry IN_LIST QVL_SIT_DIRECTION)
        list(APPEND faults "${entry}/ holds code but has no place in the direction (QVL_SIT_DIRECTION)")
      endif()
    endforeach()
  endforeach()
  foreach(folder IN LISTS QVL_SIT_DIRECTION)
    if(NOT IS_DIRECTORY ${QVL_SIT_DIR}/${folder})
      list(APPEND faults "${folder}/ is in the direction but does not exist")
    endif()
  endforeach()

  # No folder holds more than 40 source files directly.
  file(GLOB_RECURSE all_code LIST_DIRECTORIES true RELATIVE ${QVL_SIT_DIR} ${QVL_SIT_DIR}/*)
  set(directories . ${all_code})
  foreach(directory IN LISTS directories)
    if(NOT IS_DIRECTORY ${QVL_SIT_DIR}/${directory} OR directory MATCHES "(^|/)(tests|fuzz)(/|$)")
      continue()
    endif()
    file(GLOB sources ${QVL_SIT_DIR}/${directory}/*.cpp ${QVL_SIT_DIR}/${directory}/*.h)
    list(LENGTH sources count)
    if(count GREATER 40)
      list(APPEND faults "${directory}/ holds ${count} source files directly; cut it by family (at most 40)")
    endif()
  endforeach()

  # owner_<header name>: the folder holding that header; rank_<folder>: its place, 0 at the top.
  set(rank 0)
  foreach(folder IN LISTS QVL_SIT_DIRECTION)
    set(rank_${folder} ${rank})
    math(EXPR rank "${rank} + 1")
    file(GLOB headers ${QVL_SIT_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      if(DEFINED owner_${name})
        list(APPEND faults "${name} is in both ${owner_${name}}/ and ${folder}/")
      endif()
      set(owner_${name} ${folder})
    endforeach()
  endforeach()

  # The includes of every folder's files against the direction.
  set(known_seen "")
  foreach(folder IN LISTS QVL_SIT_DIRECTION)
    file(GLOB files ${QVL_SIT_DIR}/${folder}/*.cpp ${QVL_SIT_DIR}/${folder}/*.h)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative ${QVL_SIT_DIR} ${file})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
        get_filename_component(name ${included} NAME)
        if(NOT DEFINED owner_${name})
          continue()
        endif()
        set(owner ${owner_${name}})
        if(NOT rank_${owner} LESS rank_${folder})
          continue()
        endif()
        if("${relative}:${name}" IN_LIST QVL_SIT_AGAINST_DIRECTION)
          list(APPEND known_seen "${relative}:${name}")
        else()
          list(APPEND faults "${relative}: includes ${name} of ${owner}/, which is above ${folder}/")
        endif()
      endforeach()
    endforeach()
  endforeach()
  foreach(known IN LISTS QVL_SIT_AGAINST_DIRECTION)
    if(NOT known IN_LIST known_seen)
      list(APPEND faults "${known}: listed as an include against the direction, but there is none: "
        "take it off QVL_SIT_AGAINST_DIRECTION")
    endif()
  endforeach()

  if(faults)
    list(JOIN faults "\n  " report)
    message(FATAL_ERROR "The detection's folders break their include rules (Mobile/qvl_sit/README.md): "
      "include only from folders below in the direction, or reach a higher part through a links "
      "table:\n  ${report}")
  endif()
endfunction()

qvl_sit_check_folder_includes()

# Checks the includes between the reader's folders. Fails when
#  - a folder of the reader holds code but is not in the check (every folder names its offers
#    with sayro_folder_offers() in its CMake file and has a place in the direction);
#  - a file includes another folder's internal header (one it does not name in its offers);
#  - a file includes a header of a folder above its own in the direction (SAYRO_DIRECTION, from
#    the reader window's side down to the speech server link and the shared windows), unless the
#    include is one of the known ones still to be cut (SAYRO_AGAINST_DIRECTION, which must not
#    hold an include that is gone);
#  - the includes between folders close a cycle.
# A folder's tests count as the folder. The program's own files (at the top of the reader) and
# the further trees may include any folder's offers. Run with cmake -P:
#   -DSAYRO_DIR=<Mobile/Sayro>  -DOFFERS=<file written by Mobile/Sayro/CMakeLists.txt>
#   -DOUTSIDE_DIRS=<dir;dir>    further trees whose files count as outside every folder
cmake_minimum_required(VERSION 3.20)
include(${OFFERS})

set(faults "")

# Every folder holding code is in the check and in the direction.
file(GLOB entries RELATIVE ${SAYRO_DIR} ${SAYRO_DIR}/*)
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY ${SAYRO_DIR}/${entry})
    continue()
  endif()
  file(GLOB_RECURSE code ${SAYRO_DIR}/${entry}/*.cpp ${SAYRO_DIR}/${entry}/*.h)
  if(code AND NOT entry IN_LIST SAYRO_FOLDERS)
    list(APPEND faults "${entry}/ holds code but names no offers (sayro_folder_offers)")
  endif()
endforeach()
foreach(folder IN LISTS SAYRO_FOLDERS)
  if(NOT folder IN_LIST SAYRO_DIRECTION)
    list(APPEND faults "${folder}/ has no place in the direction (SAYRO_DIRECTION)")
  endif()
endforeach()

# owner_<header name>: the folder holding that header.
foreach(folder IN LISTS SAYRO_FOLDERS)
  file(GLOB_RECURSE headers ${SAYRO_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    set(owner_${name} ${folder})
  endforeach()
endforeach()

# rank_<folder>: its place in the direction, 0 at the top.
set(rank 0)
foreach(folder IN LISTS SAYRO_DIRECTION)
  set(rank_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

function(folder_of file result)
  file(RELATIVE_PATH relative ${SAYRO_DIR} ${file})
  if(relative MATCHES "^([^/.][^/]*)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)  # the program's own files, or a file outside the reader
  endif()
endfunction()

set(scanned "")
foreach(dir IN LISTS SAYRO_DIR OUTSIDE_DIRS)
  file(GLOB_RECURSE files ${dir}/*.cpp ${dir}/*.h)
  list(APPEND scanned ${files})
endforeach()
set(against "")
set(known_seen "")
set(edges "")
foreach(file IN LISTS scanned)
  folder_of(${file} folder)
  file(RELATIVE_PATH relative ${SAYRO_DIR} ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    get_filename_component(name ${included} NAME)
    if(NOT DEFINED owner_${name} OR owner_${name} STREQUAL folder)
      continue()
    endif()
    set(owner ${owner_${name}})
    if(NOT name IN_LIST SAYRO_OFFERS_${owner})
      list(APPEND faults "${relative}: includes ${name}, internal to ${owner}/")
    endif()
    if(folder STREQUAL "" OR NOT DEFINED rank_${folder} OR NOT DEFINED rank_${owner})
      continue()
    endif()
    if(rank_${owner} LESS rank_${folder})
      if("${relative}:${name}" IN_LIST SAYRO_AGAINST_DIRECTION)
        list(APPEND known_seen "${relative}:${name}")
        continue()
      endif()
      list(APPEND against "${relative}: includes ${name} of ${owner}/, which is above ${folder}/")
    endif()
    list(APPEND edges "${folder}>${owner}")
  endforeach()
endforeach()
list(APPEND faults ${against})
foreach(known IN LISTS SAYRO_AGAINST_DIRECTION)
  if(NOT known IN_LIST known_seen)
    list(APPEND faults "${known}: listed as an include against the direction, but there is none: "
      "take it off SAYRO_AGAINST_DIRECTION")
  endif()
endforeach()

# Cycles between folders, over the includes that are not known ones still to be cut.
list(REMOVE_DUPLICATES edges)
foreach(edge IN LISTS edges)
  string(REPLACE ">" ";" pair ${edge})
  list(GET pair 0 from)
  list(GET pair 1 to)
  list(APPEND uses_${from} ${to})
endforeach()
set(cycles "")
# Depth-first walk; state_<folder>: 1 on the path, 2 done.
function(walk folder path)
  set(state_${folder} 1 PARENT_SCOPE)
  set(state_${folder} 1)
  foreach(next IN LISTS uses_${folder})
    if("${state_${next}}" STREQUAL "1")
      list(FIND path ${next} start)
      list(SUBLIST path ${start} -1 loop)
      list(APPEND loop ${folder} ${next})
      list(JOIN loop " -> " text)
      list(APPEND cycles "${text}")
    elseif(NOT "${state_${next}}" STREQUAL "2")
      walk(${next} "${path};${folder}")
    endif()
  endforeach()
  foreach(known IN LISTS SAYRO_FOLDERS)
    if(DEFINED state_${known})
      set(state_${known} ${state_${known}} PARENT_SCOPE)
    endif()
  endforeach()
  set(state_${folder} 2 PARENT_SCOPE)
  set(cycles ${cycles} PARENT_SCOPE)
endfunction()
foreach(folder IN LISTS SAYRO_FOLDERS)
  if(NOT DEFINED state_${folder})
    walk(${folder} "")
  endif()
endforeach()
foreach(cycle IN LISTS cycles)
  list(APPEND faults "the folders include each other in a cycle: ${cycle}")
endforeach()

if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "The reader's folders break their include rules (Mobile/Sayro/README.md): "
    "offer what another folder needs in a small header named by sayro_folder_offers(), and "
    "include only from folders below in the direction:\n  ${report}")
endif()

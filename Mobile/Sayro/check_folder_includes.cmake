# Fails when a file includes a reader folder's internal header from outside that folder.
# A folder offers the headers it names with sayro_folder_offers() in its CMake file; every other
# header in it (its tests' fixtures too) is internal. Run with cmake -P:
#   -DSAYRO_DIR=<Mobile/Sayro>  -DOFFERS=<file written by Mobile/Sayro/CMakeLists.txt>
#   -DOUTSIDE_DIRS=<dir;dir>    further trees whose files count as outside every folder
cmake_minimum_required(VERSION 3.20)
include(${OFFERS})

# owner_<header name>: the folder holding that header.
foreach(folder IN LISTS SAYRO_FOLDERS)
  file(GLOB_RECURSE headers ${SAYRO_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    set(owner_${name} ${folder})
  endforeach()
endforeach()

function(folder_of file result)
  file(RELATIVE_PATH relative ${SAYRO_DIR} ${file})
  if(relative MATCHES "^([^/.][^/]*)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)  # the program's own files, or a file outside the reader
  endif()
endfunction()

set(reaches "")
set(scanned "")
foreach(dir IN LISTS SAYRO_DIR OUTSIDE_DIRS)
  file(GLOB_RECURSE files ${dir}/*.cpp ${dir}/*.h)
  list(APPEND scanned ${files})
endforeach()
foreach(file IN LISTS scanned)
  folder_of(${file} folder)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    get_filename_component(name ${included} NAME)
    if(NOT DEFINED owner_${name} OR owner_${name} STREQUAL folder)
      continue()
    endif()
    set(owner ${owner_${name}})
    if(NOT name IN_LIST SAYRO_OFFERS_${owner})
      list(APPEND reaches "${file}: includes ${name}, internal to ${owner}/")
    endif()
  endforeach()
endforeach()

if(reaches)
  list(JOIN reaches "\n" report)
  message(FATAL_ERROR "A reader folder's internal header is included from outside it; offer "
    "what is needed in a small header named by sayro_folder_offers():\n${report}")
endif()

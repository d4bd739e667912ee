# check_exception_sources.cmake — fails when a file under src/ that is not
# in the list ALLOWED (comma-separated paths from ROOT) throws, catches or
# opens a try block, and when a listed file does not exist. The page compiles
# only the listed files with exception support.
#
#   cmake -DROOT=DIR -DALLOWED=a.cpp,b.cpp -P check_exception_sources.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
string(REPLACE "," ";" allowed "${ALLOWED}")
set(faults)
foreach(file ${allowed})
  if(NOT EXISTS ${ROOT}/${file})
    list(APPEND faults "${file}: listed, but there is no such file")
  endif()
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
foreach(file ${sources})
  if(file IN_LIST allowed)
    continue()
  endif()
  read_source_lines(${ROOT}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Comments and string literals do not count.
    code_of_line("${line}" code)
    if(code MATCHES "(^|[^A-Za-z0-9_])(throw|try|catch)([^A-Za-z0-9_]|$)")
      list(APPEND faults "${file}:${number}: ${CMAKE_MATCH_2} outside the files compiled with exceptions")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}\nAdd the file to VORLIX_EXCEPTION_SOURCES in CMakeLists.txt, or end the program through EndProgram.")
endif()
list(LENGTH sources count)
message(STATUS "exception_sources: ${count} files, no throw or catch outside the list")

# check_layer_rules.cmake — fails when a file under src/ breaks a rule of
# the layers that the include views cannot see:
#  - only src/os reads a clock, installs the fatal-signal handlers (the
#    faults, the alternate stack) or calls write(2) (WriteAll loops over it);
#  - no layer includes a frontend, no frontend includes the shell, and
#    nothing includes the entry files of src/app.
#
#   cmake -DROOT=DIR -P check_layer_rules.cmake
cmake_minimum_required(VERSION 3.25)
set(faults)
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
set(clock "(clock_gettime|steady_clock|system_clock|high_resolution_clock|gettimeofday|emscripten_get_now)")
set(fatal "(sigaltstack|SA_ONSTACK|SIGSEGV|SIGBUS|SIGFPE|SIGILL)")
set(write_call "(^|[^A-Za-z0-9_.>])write *\\(")
foreach(file ${sources})
  set(in_os FALSE)
  if(file MATCHES "^src/os/")
    set(in_os TRUE)
  endif()
  set(include_rule "")
  if(file MATCHES "^src/frontend/")
    set(include_rule "#include \"(shell|app)/")
  elseif(NOT file MATCHES "^src/app/")
    set(include_rule "#include \"(frontend|app)/")
  endif()
  # One list element a line, empty lines kept, so that the numbers are
  # the file's own; ";" and brackets would split or join elements.
  file(READ ${ROOT}/${file} content)
  string(REGEX REPLACE "[];[]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(include_rule AND line MATCHES "^${include_rule}")
      list(APPEND faults "${file}:${number}: includes ${CMAKE_MATCH_1}/, which lies above it")
    endif()
    if(in_os)
      continue()
    endif()
    # Comments and string literals do not count.
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
    string(REGEX REPLACE "//.*$" "" code "${code}")
    if(code MATCHES "${clock}")
      list(APPEND faults "${file}:${number}: reads a clock (os/clock.h has the one)")
    endif()
    if(code MATCHES "${fatal}")
      list(APPEND faults "${file}:${number}: names a fault (os/fatal_signals.h has them)")
    endif()
    if(code MATCHES "${write_call}")
      list(APPEND faults "${file}:${number}: calls write (os/write_all.h writes whole buffers)")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH sources count)
message(STATUS "layer_rules: ${count} files keep the layers' rules")

# cmake -DCXX=compiler -DSOURCE_DIR=tree -P bool_default_refused.cmake
# Compiles bool_default_probe.cpp once per probe. Probe 0 (KSBOOL values)
# must build, so the headers and flags are known to be right; each probe
# that gives a C++ bool must fail, and for that reason, not another.
cmake_minimum_required(VERSION 3.25)
set(probe_source "${CMAKE_CURRENT_LIST_DIR}/bool_default_probe.cpp")
set(member_refusal "member default is a C\\+\\+ bool")
set(set_refusal "use of deleted function")
set(reasons "builds" "${member_refusal}" "${member_refusal}" "${member_refusal}" "${member_refusal}"
    "${set_refusal}" "${set_refusal}")
foreach(probe RANGE 6)
  execute_process(
    COMMAND "${CXX}" -std=c++17 -fsyntax-only "-I${SOURCE_DIR}" -DPROBE=${probe} "${probe_source}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  list(GET reasons ${probe} reason)
  if(probe EQUAL 0)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "probe 0 (KSBOOL values) does not build:\n${output}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "probe ${probe} gives a C++ bool and builds")
  elseif(NOT output MATCHES "${reason}")
    message(FATAL_ERROR "probe ${probe} fails without the refusal \"${reason}\":\n${output}")
  else()
    message(STATUS "probe ${probe} refused")
  endif()
endforeach()

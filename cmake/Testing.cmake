# GoogleTest: the installed library natively, built from Debian's sources
# with the cross compiler for the win32 build.
if(LV_WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Wine runs each test executable; the script keeps a private prefix of
  # this architecture (the 64-bit build runs under wine64).
  set(LV_WINEARCH win32 CACHE STRING "Wine prefix architecture for the tests")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tools/wine-run.sh")
else()
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

# lv_test_executable(name DIRS dir... [EXCLUDE dir...] LIBS lib...)
# One GoogleTest executable from every *_test.cpp in each folder and every
# folder below it (by the rule of cmake/Sources.cmake), except the EXCLUDE
# folders and theirs, which another program takes; one CTest entry runs it
# (natively, or under Wine in the Windows builds). A program without a test
# is a configuration error: a folder that lost its tests or a wrong path
# would otherwise drop them unseen. lv_check_test_sources, called last,
# fails on a test file that no program takes.
function(lv_test_executable name)
  cmake_parse_arguments(T "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(dirs)
  foreach(root IN LISTS T_DIRS)
    if(NOT IS_DIRECTORY "${root}")
      message(FATAL_ERROR "${name}: no test folder ${root}")
    endif()
    file(GLOB_RECURSE below LIST_DIRECTORIES true CONFIGURE_DEPENDS "${root}/*")
    foreach(dir IN ITEMS "${root}" ${below})
      if(NOT IS_DIRECTORY "${dir}")
        continue()
      endif()
      set(excluded OFF)
      foreach(ex IN LISTS T_EXCLUDE)
        cmake_path(IS_PREFIX ex "${dir}" NORMALIZE inside)
        if(inside)
          set(excluded ON)
        endif()
      endforeach()
      if(NOT excluded)
        list(APPEND dirs "${dir}")
      endif()
    endforeach()
  endforeach()
  lv_glob_sources(srcs SUFFIX _test ${dirs})
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no *_test.cpp in ${T_DIRS}")
  endif()
  lv_glob_sources(support ${PROJECT_SOURCE_DIR}/tests/support)
  add_executable(${name} ${srcs} ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE LV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  lv_private_tmp(${name})
endfunction()

# A native test program's temporary files (GoogleTest's TempDir) in a folder
# of its own: programs run side by side, and another tree's run on the same
# machine, never meet in the shared temporary folder. (Under Wine each tree
# has its own prefix.)
function(lv_private_tmp test)
  if(NOT LV_WIN32)
    set(tmp "${CMAKE_CURRENT_BINARY_DIR}/${test}.tmp")
    file(MAKE_DIRECTORY "${tmp}")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "TEST_TMPDIR=${tmp}")
  endif()
endfunction()

# Every program of the folder DIR and the folders it added, in OUT.
function(lv_programs_below dir out)
  set(result)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND result ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    lv_programs_below("${sub}" more)
    list(APPEND result ${more})
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# lv_check_test_sources(dir): each test file under DIR that this build
# compiles (*_win32_test.cpp only in the Windows builds) is in exactly one
# program made there; else configuration fails, naming the file.
function(lv_check_test_sources root)
  lv_programs_below("${root}" programs)
  set(taken)
  foreach(p IN LISTS programs)
    get_target_property(srcs ${p} SOURCES)
    get_target_property(base ${p} SOURCE_DIR)
    foreach(s IN LISTS srcs)
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE abs)
      if(abs MATCHES "_test\\.(cpp|c)$")
        if(abs IN_LIST taken)
          message(FATAL_ERROR "${abs} is built into two test programs")
        endif()
        list(APPEND taken "${abs}")
      endif()
    endforeach()
  endforeach()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${root}/*_test.cpp" "${root}/*_test.c")
  set(missed)
  foreach(f IN LISTS all)
    if(f MATCHES "_win32_test\\.(cpp|c)$" AND NOT LV_WIN32)
      continue()
    endif()
    if(NOT f IN_LIST taken)
      list(APPEND missed "${f}")
    endif()
  endforeach()
  if(missed)
    list(JOIN missed "\n  " text)
    message(FATAL_ERROR "Test files that no test program builds (give their folder to "
                        "lv_test_executable):\n  ${text}")
  endif()
endfunction()

# lv_require_targets(target...): the end-to-end tests of the Windows builds
# drive these programs; without one, configuration fails rather than
# leaving its tests out.
function(lv_require_targets)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "The end-to-end tests in ${CMAKE_CURRENT_SOURCE_DIR} need the program ${t}, which this build does not make")
    endif()
  endforeach()
endfunction()

# lv_benchmark(name SOURCES f... LIBS lib...): native only; CTest runs it
# briefly so that its report shows in the test output.
function(lv_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(LV_WIN32 OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "${name}: the optimised build runs the benchmarks, and Google Benchmark "
                        "(libbenchmark-dev) is not found")
  endif()
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.2)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS bench)
endfunction()

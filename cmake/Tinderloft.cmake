# Shared build rules: warnings, sanitizers and the helpers every module's CMakeLists uses.

set(TL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(TL_WEB)
  # The browser toolchain only has the coroutine TS header; that warning and no other is silenced.
  list(APPEND TL_WARNINGS -Wno-deprecated-experimental-coroutine)
endif()

# Source paths in the program (the check macros' "at file:line") are named from the repository
# root, whichever folder it was checked out to and whether or not the sources were compiled one by
# one or merged into unity files.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(TL_SANITIZE)
  add_compile_options(-fsanitize=${TL_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TL_SANITIZE})
endif()
if(TL_FUZZ)
  # Coverage feedback for libFuzzer in every library the harnesses reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds every immediate sub-folder of folder that has a CMakeLists.txt, in name order.
function(tl_add_child_dirs folder)
  file(GLOB children LIST_DIRECTORIES true ${folder}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Adds each folder (relative to the source root) that has a CMakeLists.txt, otherwise its
# sub-folders that have one.
function(tl_add_module_dirs)
  foreach(root ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${root}/CMakeLists.txt)
      add_subdirectory(${root})
    else()
      tl_add_child_dirs(${CMAKE_SOURCE_DIR}/${root})
    endif()
  endforeach()
endfunction()

# clang 14 cannot emit fuzzing coverage for coroutines checked by UBSan's indirect-call check
# ("Cannot represent a difference across sections"): in the fuzz build the files that write
# coroutines do without that one check; every other check and every other file keep them all.
# tl_fuzz_coroutine_exception(target source ...)
function(tl_fuzz_coroutine_exception target)
  if(NOT TL_FUZZ)
    return()
  endif()
  foreach(source ${ARGN})
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${source} coroutine REGEX "co_(await|yield|return)"
         LIMIT_COUNT 1)
    if(coroutine)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
                                  -fno-sanitize=function)
    endif()
  endforeach()
endfunction()

# tl_library(name SOURCES ... [DEPS ...] [DESKTOP])
# DESKTOP marks a library that needs something the browser build does not have (it has SDL2 and
# its companions, built for the browser); the browser build leaves it out.
function(tl_library name)
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;DEPS" ${ARGN})
  if(TL_WEB AND ARG_DESKTOP)
    return()
  endif()
  add_library(${name} ${ARG_SOURCES})
  tl_fuzz_coroutine_exception(${name} ${ARG_SOURCES})
  # A library with an include/ folder shows others only that: its headers there are included
  # as "engine/<module>/name.h", and what is in its src/ cannot be included from outside. One
  # without (yet) shows the whole source tree.
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  target_compile_options(${name} PRIVATE ${TL_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# An executable of the project's own code: its warnings, includes from the source root.
function(tl_executable name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${TL_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# tl_test(name SOURCES ... [DEPS ...] [LABELS ...]): one gtest executable registered with ctest.
function(tl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(TL_WEB)
    return()
  endif()
  tl_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  set(props ENVIRONMENT "TL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if("threads" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TL_THREAD_TESTS ${name})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES ${props}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# tl_bench(name SOURCES ... [DEPS ...]): one Google Benchmark executable (not run by ctest).
function(tl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TL_WEB)
    return()
  endif()
  tl_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY TL_BENCHMARKS ${name})
endfunction()

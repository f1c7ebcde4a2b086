# Small helpers so that each folder's CMakeLists.txt stays a few lines.

# kavrel_add_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
# Every library exposes src/ as its include root: #include "simulator/engine/foo.h".
function(kavrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kavrel_add_test(NAME SOURCES a_test.cpp DEPS lib ...)
# Tests run from the source's data/ folder parent so that data files resolve.
function(kavrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KAVREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KAVREL_DATA_DIR="${KAVREL_DATA_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# kavrel_add_bench(NAME SOURCES a_bench.cpp DEPS lib ...)
function(kavrel_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # Measured with the allocator the programs link.
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kavrel_allocator benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE KAVREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds each listed sub-folder that already has a CMakeLists.txt, in the order given
# (the order is the dependency order: later folders link earlier ones).
function(kavrel_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

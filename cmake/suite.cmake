# Helpers that every module's CMakeLists.txt uses.
#
#   suite_library(name SOURCES a.cpp b.cpp DEPS other_lib ...)
#   suite_program(name SOURCES main.cpp DEPS lib ...)      -> build/bin/<name>, part of `programs`
#   suite_test(name SOURCES x_test.cpp DEPS lib ...)       -> GoogleTest through CTest
#   suite_fuzz(name SOURCES fuzz.cpp DEPS lib ...)         -> libFuzzer target, run for SUITE_FUZZ_SECONDS

function(suite_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

function(suite_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # A program whose sources (its main above all) are missing stops the build, whichever
  # kind of build this is.
  foreach(src ${A_SOURCES})
    if(NOT IS_ABSOLUTE ${src} AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(FATAL_ERROR "program ${name}: ${src} is missing")
    endif()
  endforeach()
  if(SUITE_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  # Every program, and nothing else, belongs to the target `programs` (scripts/build).
  if(NOT TARGET programs)
    add_custom_target(programs)
  endif()
  add_dependencies(programs ${name})
endfunction()

function(suite_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(SUITE_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    SUITE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    SUITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

function(suite_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT SUITE_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:${name}> -max_total_time=${SUITE_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
      -print_final_stats=0 ${corpus})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  file(MAKE_DIRECTORY ${corpus})
endfunction()

# One call per module folder:
#   suite_module(name DEPS lib ... [SUBDIRS dir ...])
# builds the library <name> from every *.cpp of the folder (and of the SUBDIRS named, folders
# of the module's own that make it easier to find a file) except *_test.cpp, *_fuzz.cpp
# and *_main.cpp; the test program <name>_tests from every *_test.cpp (test helpers named
# *_testutil.cpp join it); and one fuzz target from each *_fuzz.cpp. Programs (*_main.cpp)
# are declared with suite_program by the folder itself.
function(suite_module name)
  cmake_parse_arguments(A "" "" "DEPS;TEST_DEPS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${A_SUBDIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB all CONFIGURE_DEPENDS ${globs})
  set(lib_sources "")
  set(test_sources "")
  set(fuzz_sources "")
  foreach(f ${all})
    get_filename_component(base ${f} NAME)
    if(base MATCHES "_test\\.cpp$" OR base MATCHES "_testutil\\.cpp$")
      list(APPEND test_sources ${f})
    elseif(base MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzz_sources ${f})
    elseif(base MATCHES "_main\\.cpp$")
    else()
      list(APPEND lib_sources ${f})
    endif()
  endforeach()
  if(lib_sources)
    suite_library(${name} SOURCES ${lib_sources} DEPS ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  if(test_sources)
    suite_test(${name}_tests SOURCES ${test_sources} DEPS ${name} ${A_TEST_DEPS})
  endif()
  foreach(f ${fuzz_sources})
    get_filename_component(stem ${f} NAME_WE)
    suite_fuzz(${stem} SOURCES ${f} DEPS ${name} ${A_TEST_DEPS})
  endforeach()
endfunction()

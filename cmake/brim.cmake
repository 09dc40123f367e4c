# brim_library(NAME DIR [DEPS ...]): a library of every .cpp below DIR, except program entry points
# (files ending in _main.cpp), which brim_program turns into executables.
function(brim_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# brim_program(NAME MAIN_SOURCE [DEPS ...]): one of the set's programs.
function(brim_program name main)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT IS_ABSOLUTE ${main})
    set(main ${CMAKE_SOURCE_DIR}/${main})
  endif()
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# A test program that links the engine gets it wired before its tests run, as meridune's main does.
function(brim_bind_engine name)
  if("meridune_engine" IN_LIST ARGN)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/engine_bound.cpp)
  endif()
endfunction()

# brim_tests(NAME DIR [DEPS ...]): one GoogleTest executable of every .cpp in tests/DIR, its tests run
# one by one and all together.
function(brim_tests name dir)
  if(BRIM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/fuzz_[^/]*\\.cpp$")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  brim_bind_engine(${name} ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # GoogleTest's assertions expand to if/else, so "if (c) EXPECT_..." warns without any ambiguity.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  target_compile_definitions(${name} PRIVATE
    BRIM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BRIM_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TZ=UTC;ASAN_OPTIONS=detect_leaks=1")
  # ctest starts a process per test, which hides state one test leaves for the next: the whole
  # binary runs once more as one process.
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "TZ=UTC;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# brim_fuzzer(NAME DIR [RUNS N] [DEPS ...]): the libFuzzer target tests/DIR/NAME.cpp with its seed
# corpus tests/DIR/corpus/NAME. A BRIM_FUZZ build (clang) builds it; the ordinary test build runs
# the binary found in BRIM_FUZZ_DIR for a fixed number of inputs, so a crash fails the tests.
function(brim_fuzzer name dir)
  cmake_parse_arguments(ARG "" "RUNS" "DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  set(corpus ${CMAKE_SOURCE_DIR}/tests/${dir}/corpus/${name})
  if(BRIM_FUZZ)
    add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/${dir}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    brim_bind_engine(${name} ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
  elseif(BRIM_FUZZ_DIR)
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    file(MAKE_DIRECTORY ${work})
    set(seeds "")
    if(EXISTS ${corpus})
      set(seeds ${corpus})
    endif()
    add_test(NAME fuzz.${name}
      COMMAND ${BRIM_FUZZ_DIR}/${name} -runs=${ARG_RUNS} -seed=1 -max_len=4096 ${work} ${seeds}
      WORKING_DIRECTORY ${work})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "TZ=UTC")
  endif()
endfunction()

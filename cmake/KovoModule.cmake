# kovo_library(NAME [SOURCES...] [DEPS ...]) declares the library of the folder it is called from, its headers
# found from the repository root; without sources it is a library of headers only. One folder holds one
# library, named after its path from the root with '/' as '_' and "platform/" left out (engine/gameplay is
# kovo_engine_gameplay, platform/render is kovo_render), so that a name says where its code is. The one
# exception: platform/content is kovo_content_system, since kovo_content is the content build.
function(kovo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(declared DIRECTORY PROPERTY KOVO_FOLDER_LIBRARY)
  if(declared)
    message(FATAL_ERROR "${folder}/ already holds the library ${declared}: one folder, one library")
  endif()
  string(REGEX REPLACE "^platform/" "" expected "${folder}")
  string(REPLACE "/" "_" expected "kovo_${expected}")
  if(expected STREQUAL "kovo_content")
    set(expected kovo_content_system)
  endif()
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "The library of ${folder}/ must be named ${expected}, not ${name}")
  endif()
  set_property(DIRECTORY PROPERTY KOVO_FOLDER_LIBRARY ${name})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kovo_test(NAME [DISPLAY] [THREADS] SOURCES... DEPS ...) declares one GoogleTest executable and registers
# its cases with ctest. DISPLAY marks tests that open a window: the system's display and GL libraries leak
# small amounts at exit from modules they unload, which LeakSanitizer cannot name or suppress, so leak
# checking is off for those executables (address and undefined-behaviour checks stay on). THREADS marks
# tests of code that runs on several threads: they get the label "threads", which the ThreadSanitizer
# preset builds and runs (./kovo tsan).
function(kovo_test name)
  cmake_parse_arguments(ARG "DISPLAY;THREADS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KOVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KOVO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KOVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(labels)
  if(ARG_DISPLAY)
    list(APPEND labels display)
  endif()
  if(ARG_THREADS)
    list(APPEND labels threads)
    set_property(GLOBAL APPEND PROPERTY KOVO_THREAD_TESTS ${name})
  endif()
  if(ARG_DISPLAY)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS "${labels}"
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  elseif(labels)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS "${labels}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# kovo_bench(NAME SOURCES... DEPS ...) declares one Google Benchmark executable under bench/.
function(kovo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE KOVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# kovo_fuzz(NAME SOURCES... DEPS ...) declares one libFuzzer executable fuzz/NAME_fuzz in the fuzz preset
# (KOVO_FUZZ), the file fuzz/NAME_fuzz.cpp holding only the entry point that calls a check function of the
# library kovo_fuzz, which the replay test of tests/fuzz runs in every build.
function(kovo_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT KOVO_FUZZ)
    return()
  endif()
  add_executable(${name}_fuzz ${ARG_SOURCES})
  target_link_libraries(${name}_fuzz PRIVATE ${ARG_DEPS})
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY KOVO_FUZZ_TARGETS ${name}_fuzz)
endfunction()

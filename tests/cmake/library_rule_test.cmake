# Configures a throw-away project whose folders declare libraries through kovo_library, and checks that the
# configure passes with the right names and stops, naming the fault, with a wrong name or a second library.
set(project ${WORK}/${CASE})
file(REMOVE_RECURSE ${project})
file(MAKE_DIRECTORY ${project}/platform/render ${project}/engine/gameplay ${project}/engine/connections)
file(WRITE ${project}/lib.cpp "int kovo_library_rule_probe() { return 0; }\n")
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(probe CXX)\n"
  "include(${KOVO_SOURCE_DIR}/cmake/KovoModule.cmake)\n"
  "add_subdirectory(platform/render)\nadd_subdirectory(engine/gameplay)\nadd_subdirectory(engine/connections)\n")
file(WRITE ${project}/platform/render/CMakeLists.txt "kovo_library(kovo_render SOURCES ../../lib.cpp)\n")
file(WRITE ${project}/engine/connections/CMakeLists.txt "kovo_library(kovo_engine_connections)\n")
if(CASE STREQUAL "wrong_name")
  file(WRITE ${project}/engine/gameplay/CMakeLists.txt "kovo_library(kovo_gameplay SOURCES ../../lib.cpp)\n")
  set(expected "The library of engine/gameplay/ must be named kovo_engine_gameplay, not kovo_gameplay")
elseif(CASE STREQUAL "two_libraries")
  file(WRITE ${project}/engine/gameplay/CMakeLists.txt
    "kovo_library(kovo_engine_gameplay SOURCES ../../lib.cpp)\nkovo_library(kovo_engine_gameplay_more SOURCES ../../lib.cpp)\n")
  set(expected "engine/gameplay/ already holds the library kovo_engine_gameplay: one folder, one library")
else()
  file(WRITE ${project}/engine/gameplay/CMakeLists.txt
    "kovo_library(kovo_engine_gameplay SOURCES ../../lib.cpp DEPS kovo_render kovo_engine_connections)\n")
  set(expected "")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
if(expected STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "right names were refused: ${err}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "${CASE}: the configure passed")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CASE}: the configure failed without saying \"${expected}\": ${err}")
  endif()
endif()

# Helpers that give every engine library the same shape:
#   <lib>/include/cad/<name>/...  public headers
#   <lib>/src/...                 implementation
#   <lib>/tests/...               GoogleTest suites, one CTest binary per library
#
# JSON belongs to the facade: a folder that sets VANTREL_READS_JSON (the
# facade, and the fuzzing checks that read its answers) gets nlohmann-json;
# the engine libraries and their tests get a json.hpp that stops the
# compile, because the system's own copy would otherwise be found in
# /usr/include all the same.

function(cad_json_access target scope)
  if(VANTREL_READS_JSON)
    target_link_libraries(${target} ${scope} cad_json)
  else()
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no-json)
  endif()
endfunction()

function(cad_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC cad_deps ${ARG_DEPENDS})
  cad_json_access(${target} PUBLIC)
  if(NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()

function(cad_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(EMSCRIPTEN OR NOT VANTREL_TESTS)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  cad_json_access(${target} PRIVATE)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  include(GoogleTest)
  gtest_discover_tests(${target})
endfunction()

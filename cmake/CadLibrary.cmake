# Helpers that give every engine library the same shape:
#   <lib>/include/cad/<name>/...  public headers
#   <lib>/src/...                 implementation
#   <lib>/tests/...               GoogleTest suites, one CTest binary per library

function(cad_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC cad_deps ${ARG_DEPENDS})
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
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  include(GoogleTest)
  gtest_discover_tests(${target})
endfunction()

# Third-party libraries, all from Debian. Natively they come from the system;
# under emscripten only their headers are used, staged in a folder of their own
# (pointing em++ at /usr/include would pull in glibc's headers).
#
# cad_deps serves every target; cad_json (nlohmann-json) only the facade's,
# which alone read and write JSON.

add_library(cad_deps INTERFACE)
add_library(cad_json INTERFACE)

if(EMSCRIPTEN)
  # JSON is staged apart, so that only the targets linking cad_json see it.
  function(vantrel_stage_headers target folder)
    file(MAKE_DIRECTORY ${folder})
    foreach(dir IN LISTS ARGN)
      if(NOT EXISTS ${folder}/${dir})
        if(NOT EXISTS /usr/include/${dir})
          message(FATAL_ERROR "header-only library /usr/include/${dir} is missing: run scripts/setup.sh")
        endif()
        file(CREATE_LINK /usr/include/${dir} ${folder}/${dir} SYMBOLIC)
      endif()
    endforeach()
    target_include_directories(${target} SYSTEM INTERFACE ${folder})
  endfunction()
  vantrel_stage_headers(cad_deps ${CMAKE_BINARY_DIR}/staged-deps fmt fast_float boost)
  vantrel_stage_headers(cad_json ${CMAKE_BINARY_DIR}/staged-json nlohmann)
  target_compile_definitions(cad_deps INTERFACE FMT_HEADER_ONLY=1 BOOST_ALLOW_DEPRECATED_HEADERS)
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(fmt 9 REQUIRED)
  find_package(Boost 1.74 REQUIRED)
  find_path(FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h REQUIRED)
  target_link_libraries(cad_json INTERFACE nlohmann_json::nlohmann_json)
  target_link_libraries(cad_deps INTERFACE fmt::fmt Boost::headers)
  target_compile_definitions(cad_deps INTERFACE BOOST_ALLOW_DEPRECATED_HEADERS)
  target_include_directories(cad_deps SYSTEM INTERFACE ${FAST_FLOAT_INCLUDE_DIR})
  if(VANTREL_TESTS)
    find_package(GTest REQUIRED)
  endif()
endif()

# Exceptions stay on: the engine catches its readers' errors and turns them
# into result objects, and a few operations raise errors to the page.
if(EMSCRIPTEN)
  target_compile_options(cad_deps INTERFACE -fwasm-exceptions)
  target_link_options(cad_deps INTERFACE -fwasm-exceptions)
endif()

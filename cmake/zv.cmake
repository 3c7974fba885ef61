# Build conventions shared by every folder.
#
#   zv_platform_library(name SOURCES ... DEPS ...)  a platform stand-in (platform/*)
#   zv_library(name SOURCES ... DEPS ...)           system code; DEPS use zorva-platform, never a platform static
#   zv_test(name SOURCES ... DEPS ...)              a GoogleTest suite run by CTest
#   zv_bench(name SOURCES ... DEPS ...)             a Google Benchmark program (built, not run by the tests)
#   zv_fuzz(name SOURCES ... DEPS ...)              a libFuzzer target (ZV_FUZZ builds only), run by scripts/fuzz

set_property(GLOBAL PROPERTY ZV_PLATFORM_LIBS "")

# A shared library names every symbol it needs, except under Clang's sanitizers, whose run-time
# only the program links (GCC links it into each shared library too).
set(ZV_NO_UNDEFINED -Wl,--no-undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ZV_SANITIZE OR ZV_FUZZ))
  set(ZV_NO_UNDEFINED)
endif()
set_property(GLOBAL PROPERTY ZV_SYSTEM_LIBS "")

function(zv_add_folder dir)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
  if(ZV_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/tests/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${dir} ${PROJECT_BINARY_DIR}/tests/${dir})
  endif()
endfunction()

function(zv_platform_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZV_PLATFORM_LIBS ${name})
endfunction()

function(zv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZV_SYSTEM_LIBS ${name})
endfunction()

# libzorva-platform.so: every platform static library, whole, so host and library share one copy.
function(zv_platform_shared_library)
  get_property(libs GLOBAL PROPERTY ZV_PLATFORM_LIBS)
  add_library(zorva-platform SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(zorva-platform PUBLIC ${PROJECT_SOURCE_DIR})
  if(libs)
    target_link_libraries(zorva-platform PRIVATE -Wl,--whole-archive ${libs} -Wl,--no-whole-archive)
    foreach(l ${libs})
      get_target_property(deps ${l} INTERFACE_LINK_LIBRARIES)
      if(deps)
        foreach(d ${deps})
          if(NOT d IN_LIST libs)
            target_link_libraries(zorva-platform PUBLIC ${d})
          endif()
        endforeach()
      endif()
    endforeach()
  endif()
endfunction()

# The headers every test unit parses (GoogleTest's above all), precompiled once by zv_test_pch, an
# executable like the tests so that its flags (-fPIE, the sanitizers, the definitions) match theirs.
function(zv_test_pch)
  if(TARGET zv_test_pch)
    return()
  endif()
  add_executable(zv_test_pch ${PROJECT_SOURCE_DIR}/cmake/test_pch_main.cpp)
  target_link_libraries(zv_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_compile_definitions(zv_test_pch PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(zv_test_pch PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<algorithm$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<filesystem$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<fstream$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<functional$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<map$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<memory$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<sstream$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<string$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<vector$<ANGLE-R>>")
endfunction()

function(zv_test name)
  if(NOT name MATCHES "_test$")
    message(FATAL_ERROR "test executable ${name}: its name ends in _test")
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  zv_test_pch()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(${name} REUSE_FROM zv_test_pch)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60)
endfunction()

function(zv_bench name)
  if(NOT ZV_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# libzorvafin.so: its entry (core/library_entry.cpp, which lists every layer's load steps) and every
# system static library, whole, for the job exports; only the names in core/exports.map are visible.
function(zv_system_shared_library)
  get_property(libs GLOBAL PROPERTY ZV_SYSTEM_LIBS)
  if(NOT libs)
    return()
  endif()
  add_library(zorvafin SHARED ${PROJECT_SOURCE_DIR}/core/library_entry.cpp)
  target_include_directories(zorvafin PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(zorvafin PRIVATE -Wl,--whole-archive ${libs} -Wl,--no-whole-archive zorva-platform)
  target_link_options(zorvafin PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/core/exports.map
                      ${ZV_NO_UNDEFINED})
  set_target_properties(zorvafin PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/core/exports.map)
endfunction()

function(zv_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_TARGETS ${name})
endfunction()

# Warnings for the project's own targets: mk_warnings(target)
function(mk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
    -Wnon-virtual-dtor -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()

# mk_module(name SOURCES ... DEPS ...): one engine library per module.
function(mk_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(mk_${name} STATIC ${M_SOURCES})
  target_include_directories(mk_${name} PUBLIC ${MK_ROOT})
  target_link_libraries(mk_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  mk_warnings(mk_${name})
endfunction()

# mk_test(name SOURCES ... DEPS ...): one GoogleTest binary, registered with CTest.
function(mk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # mk_test_support (tests/CMakeLists.txt): a failed MK_ASSERT fails the test that tripped it.
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} mk_test_support GTest::gtest GTest::gtest_main)
  if(MK_SANITIZE)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${MK_ROOT})
  target_compile_definitions(${name} PRIVATE MK_CONTENT_DIR="${MK_CONTENT_DIR}"
    MK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  mk_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()

# mk_tsan_test(name SOURCES ... DEPS ...): the few test files where threads meet, as a binary of
# their own for tools/tsan.sh (only under MK_TSAN; ctest runs them in the ordinary binaries), so
# the ThreadSanitizer build compiles no other test file.
function(mk_tsan_test name)
  if(NOT MK_TSAN)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} mk_test_support GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${MK_ROOT})
  target_compile_definitions(${name} PRIVATE MK_CONTENT_DIR="${MK_CONTENT_DIR}"
    MK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  mk_warnings(${name})
endfunction()

# mk_link_engine(target): links target with every engine module.
function(mk_link_engine target)
  foreach(mod ${MK_ENGINE_MODULES})
    target_link_libraries(${target} PUBLIC mk_${mod})
  endforeach()
endfunction()

# One static library per layer, built from every source under its folder, so adding a
# file needs no CMake edit.
function(duskmere_layer name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${DUSKMERE_GENERATED_DIR})
endfunction()

# One GoogleTest executable per test folder.
function(duskmere_test_suite name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources} ${CMAKE_SOURCE_DIR}/tests/support/HeadlessEnvironment.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

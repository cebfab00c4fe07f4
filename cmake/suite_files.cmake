# How the suite's own test files are compiled: tests/CMakeLists.txt hands it every test executable
# built on GoogleTest's main (the soak's executable, which a soak run times, is not one of them).
#
# - At -O1 in every optimised build. The code under test comes from the product's libraries and
#   the game's objects, built with the build's flags, and the support libraries the benchmarks
#   share (tests/support) keep them too; what drops to -O1 is the test files themselves, whose
#   cost is GoogleTest's templates, not their run time. -O1 keeps the flow analysis that the
#   warnings need, and is what the sanitizer build compiles everything at.
# - With one precompiled header of GoogleTest and the standard headers the tests use most, made
#   once per build folder by test_pch and reused by every test executable. GCC uses it only where
#   the definitions and flags match (CMake adds -Winvalid-pch, so a header it cannot use shows as a
#   warning): SDL2's own flags (-D_REENTRANT, which glibc ignores under _GNU_SOURCE) go on every
#   test file, so that the window's tests and the others match.

set(suite_optimise $<$<NOT:$<CONFIG:Debug>>:-O1>)

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/test_pch.cpp CONTENT "// The precompiled header's own object.\n")
add_library(test_pch OBJECT ${CMAKE_CURRENT_BINARY_DIR}/test_pch.cpp)
target_link_libraries(test_pch PRIVATE GTest::gtest)
target_compile_options(test_pch PRIVATE ${suite_optimise} ${SDL2_CFLAGS_OTHER})
target_precompile_headers(test_pch PRIVATE
  <gtest/gtest.h>
  <algorithm>
  <chrono>
  <cstdint>
  <cstdlib>
  <filesystem>
  <fstream>
  <functional>
  <optional>
  <sstream>
  <string>
  <vector>)

# The test executables under DIRECTORY and its subfolders, into OUT.
function(suite_test_executables directory out)
  set(found)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND "GTest::gtest_main" IN_LIST links)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    suite_test_executables(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Compiles the suite's test executables under DIRECTORY as above.
function(compile_suite_files directory)
  suite_test_executables(${directory} executables)
  foreach(executable IN LISTS executables)
    target_compile_options(${executable} PRIVATE ${suite_optimise} ${SDL2_CFLAGS_OTHER})
    target_precompile_headers(${executable} REUSE_FROM test_pch)
  endforeach()
endfunction()

# Build helpers shared by every target of the project.

include(build_jobs)

if(KEST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Debug sections are compressed in objects and programs: every test program
# links the whole client, and uncompressed debug info made a full build of
# both presets outgrow a modest disk.
add_compile_options(-gz)
add_link_options(-gz)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # libstdc++ 12 gates std::expected on the C++20 concepts level that clang 16
  # implements but does not yet advertise.
  add_compile_options(-Wno-builtin-macro-redefined -Wno-macro-redefined -D__cpp_concepts=202002L)
endif()

# Our own code is built with every warning as an error.
function(kest_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# kest_add_test(<name> LABEL <area> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program; each of its tests becomes a CTest test with the area label.
function(kest_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kest_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES)
endfunction()

# kest_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(kest_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kest_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# kest_tests_per_file(<area> LIBS <targets...>)
# Every *.cpp of the calling directory becomes its own test program <area>_<file>.
function(kest_tests_per_file area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    kest_add_test(${area}_${stem} LABEL ${area} SOURCES ${source} LIBS ${ARG_LIBS})
    target_include_directories(${area}_${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endforeach()
endfunction()

# kest_benches_per_file(<area> LIBS <targets...>)
function(kest_benches_per_file area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    kest_add_bench(bench_${area}_${stem} SOURCES ${source} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# kest_add_subdirectories(<dirs...>): the areas that exist so far.
macro(kest_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# kest_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <dirs...>)
# Gives <target> an include root of its own that holds only the named source
# folders (as links), so `#include "engine/..."` compiles only where the target
# may see the engine. Targets that link <target> see its root too (PUBLIC).
function(kest_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  foreach(dir ${ARGN})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

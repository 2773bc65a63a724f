# Shared build settings and the helpers every folder uses.

add_library(kov_warnings INTERFACE)
target_compile_options(kov_warnings INTERFACE -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports a false -Wrestrict inside libstdc++ for "literal" + std::string at -O2
  # (GCC bug 105329); the warning says nothing about our code there.
  target_compile_options(kov_warnings INTERFACE -Wno-restrict)
endif()
if(KOV_WERROR)
  target_compile_options(kov_warnings INTERFACE -Werror)
endif()

if(KOV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# kov_library(NAME [DEPS targets...]) builds every .cpp of the calling folder, except
# main.cpp, into the static library kov_NAME. Headers are included as "folder/File.h".
function(kov_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kov_${name} STATIC ${sources})
  target_include_directories(kov_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kov_${name} PUBLIC ${ARG_DEPS} PRIVATE kov_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# kov_tests(NAME [DEPS targets...]) builds every *Test.cpp of the calling folder into one
# GoogleTest program kov_NAME_tests and registers its tests with CTest.
function(kov_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(kov_${name}_tests ${sources})
  target_link_libraries(kov_${name}_tests PRIVATE ${ARG_DEPS} kov_testsupport GTest::gtest_main
                        GTest::gmock kov_warnings)
  gtest_discover_tests(kov_${name}_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

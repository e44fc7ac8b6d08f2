# Native build: the plug-in and the simulated game linked into tests, tools and benchmarks.
if(RILLSTONE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)

add_library(rillstone_plugin OBJECT ${RILLSTONE_SOURCES})
target_include_directories(rillstone_plugin PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(rillstone_sim OBJECT ${SIM_SOURCES})
target_include_directories(rillstone_sim PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(rillstone_sim PRIVATE RS_HOOK_IMPLEMENTATION)

# Plug-in plus simulated game, as one linkable unit.
add_library(rillstone_game STATIC $<TARGET_OBJECTS:rillstone_plugin> $<TARGET_OBJECTS:rillstone_sim>)
target_include_directories(rillstone_game PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(rillstone_game PUBLIC Threads::Threads)

set(RILLSTONE_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/package/Rillstone)

file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
if(TOOL_SOURCES)
  add_executable(rillstone ${TOOL_SOURCES})
  # Whole-archive: the simulated game's operations register themselves at load.
  target_link_libraries(rillstone PRIVATE -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive Threads::Threads)
  target_compile_definitions(rillstone PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")
endif()

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/tsan/") # the tsan preset's own
add_executable(rillstone_tests ${TEST_SOURCES})
target_include_directories(rillstone_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(rillstone_tests PRIVATE -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive
                      GTest::gtest GTest::gtest_main Threads::Threads)
target_compile_definitions(rillstone_tests PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}"
                                                 RILLSTONE_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
gtest_discover_tests(rillstone_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

if(TARGET rillstone)
  add_test(NAME play_session COMMAND rillstone play --quiet WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

include(cmake/fuzz.cmake)
include(cmake/bench.cmake)
